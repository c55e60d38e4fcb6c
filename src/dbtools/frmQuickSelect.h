#pragma once

#include <QDialog>
#include <QList>

class LibraryLink;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The quick search window: a text and the fields to look in; OK makes the matching songs
// the library's record source.
class frmQuickSelect : public QDialog {
    Q_OBJECT
public:
    frmQuickSelect(LibraryLink &library, const QString &selectClause, QWidget *parent = nullptr);

    void UpdateOKButton();
    void cmdOK_Click();

    QLineEdit *txtFind = nullptr;
    QList<QCheckBox *> chkFind; // 0 Name, 1 Author, 2 Category, 3 MidiFile, 4 karaoke only
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdAnnulla = nullptr;

private:
    LibraryLink &m_library;
    QString m_selectClause;
};
