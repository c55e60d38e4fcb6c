#pragma once

#include "lyrics/surface/LyricPicture.h"
#include "mixer/MixerOutput.h"
#include "mixer/chords/ChordView.h"
#include "mixer/chords/KeyboardGeometry.h"

#include <QWidget>

#include <array>
#include <functional>

class ChordEngine;
class PlayerSettings;
class PictureView;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The chord window: the chord engine's results (current chord, history, analysed channel
// and its keys on a piano keyboard), the choice of channel and scan, and a playable
// keyboard whose right click holds a tuning note until its box is closed.
class frmChords : public QWidget, public ChordView {
public:
    // The keyboard's first note resets the device by `player`'s reset type.
    frmChords(ChordEngine &engine, const PlayerSettings &player, QWidget *parent = nullptr);

    // Loading: texts, the engine's held notes forgotten, four octaves from octave 3, the
    // choices shown as the engine keeps them.
    void Form_Load();

    // ChordView.
    void setChannelButtonColour(int index, int colour) override;
    QString chordCaption() const override;
    void setChord(const QString &caption, int colour) override;
    QString previousChords() const override;
    void setPreviousChords(const QString &text) override;
    void setChannelCaption(const QString &text) override;
    bool normalizedChords() const override;
    void ClearKeyboard() override;
    void DrawKey(int octave, int key, int colour, int left, int right) override;

    void optCh_Click(int index);
    void optScan_Click(int index);
    void chkNormC_Click();
    void HSOt_Change(int value);
    // A press on the keyboard picture at (x, y) twips; mouse up releases a key drawn pressed.
    void picKeyb_MouseDown(Qt::MouseButton button, double x, double y);
    void picKeyb_MouseUp();

    QRadioButton *optCh(int index) const { return m_optCh[std::size_t(index)]; }
    QRadioButton *optScan(int index) const { return m_optScan[std::size_t(index)]; }
    QCheckBox *chkNormC() const { return m_chkNormC; }
    QScrollBar *HSOt() const { return m_HSOt; }
    QLabel *lblChord() const { return m_lblChord; }
    QLabel *lblCh() const { return m_lblCh; }
    QLabel *lblOt() const { return m_lblOt; }
    QPlainTextEdit *txtPrevChords() const { return m_txtPrevChords; }
    QPushButton *cmdPrint() const { return m_cmdPrint; }
    LyricPicture &picKeyb() { return m_picture; }
    PictureView *picKeybView() const { return m_picKeyb; }
    KeyboardGeometry geometry() const;
    // The note the last clicked key sounds.
    int lastNote() const { return m_note; }

    // The close box: the mixer's Chords button does the unloading.
    std::function<void()> onCloseBox;
    // The Esc key (ends a song book collection).
    std::function<void()> onEscape;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CaricaCaptionEMenu();
    // The channel and scan buttons as the engine's state holds them.
    void showChoices();
    void SuonaAccordatore(int mode);
    void SuonaNota(int channel, int program, int note);
    void TerminaNota();
    void drawBox(const KeyboardGeometry::Box &box, int colour, bool black);

    ChordEngine &m_engine;
    const PlayerSettings &m_player;
    MixerOutput m_output;
    LyricPicture m_picture;
    PictureView *m_picKeyb = nullptr;
    QLabel *m_lblChord = nullptr;
    QLabel *m_lblCh = nullptr;
    QLabel *m_lblOt = nullptr;
    std::array<QLabel *, 4> m_labels{}; // Label2..Label5
    QPlainTextEdit *m_txtPrevChords = nullptr;
    std::array<QRadioButton *, 17> m_optCh{};
    std::array<QRadioButton *, 3> m_optScan{};
    QCheckBox *m_chkNormC = nullptr;
    QScrollBar *m_HSOt = nullptr;
    QPushButton *m_cmdPrint = nullptr;
    KeyboardGeometry::Key m_clicked;
    int m_note = 0;
    bool m_keyboardResetSent = false;
    bool m_keyShownPressed = false;
};
