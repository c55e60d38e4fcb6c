#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

#include <array>

class DisplaySettings;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The shortcut editor "Shortcuts Key select": one one-character box per editable position of
// the shortcut table, grouped under Player, Midi Output, Songs list, Lyrics and W-Sounds, with
// fixed reminders of the keys that cannot be changed. The keys are checked while they are
// typed; OK stores the 40 characters in [OPTIONS] ShortCuts and puts the new table in force.
// Shown modal; a new window starts again from ShortCuts.
class frmShortcuts : public QDialog {
    Q_OBJECT
public:
    static constexpr int Positions = 40;
    // The box indexes (position - 1) that exist.
    static constexpr std::array<int, 24> BoxIndexes = {
        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 30, 31, 35};

    // Edits the table ShortCuts of `display`; OK puts the new one in force there.
    explicit frmShortcuts(DisplaySettings &display, QWidget *parent = nullptr);

    // Null for an index without a box.
    QLineEdit *txtKey(int index) const { return m_txtKey[size_t(index)]; }
    QLabel *lblDescr(int index) const { return m_lblDescr[size_t(index)]; }
    QLabel *lblError() const { return m_lblError; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdAnnulla() const { return m_cmdAnnulla; }
    const QString &EditedKeys() const { return m_EditedKeys; }

    void CaricaCaptionEMenu();
    void ValidateShortcuts();
    void ShowShortcutError(const QString &text);
    void cmdOK_Click();
    void cmdAnnulla_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QGroupBox *buildGroup(const QList<int> &indexes, const QList<QLabel *> &notes);
    void Form_Load();
    // False when the key is dropped.
    bool txtKey_KeyPress(int index, QChar key);
    void txtKey_Change(int index);
    void txtKey_GotFocus(int index);

    std::array<QLineEdit *, Positions> m_txtKey{};
    std::array<QLabel *, Positions> m_lblDescr{};
    QHash<QObject *, int> m_boxIndex;
    std::array<QLabel *, 8> m_lblFissi{};
    std::array<QLabel *, 2> m_lblLeg1{};
    QGroupBox *m_lblPlayer = nullptr;
    QGroupBox *m_lblMidiOut = nullptr;
    QGroupBox *m_lbldataGrid = nullptr;
    QGroupBox *m_Label1 = nullptr; // Lyrics
    QGroupBox *m_Label2 = nullptr; // W-Sounds
    QLabel *m_lblOnDB = nullptr;
    QLabel *m_lblError = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdAnnulla = nullptr;

    DisplaySettings &m_display;
    QString m_EditedKeys;
    bool m_FillingKeys = false; // code fills or clears the boxes: no check
};
