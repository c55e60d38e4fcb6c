#pragma once

#include "dbtools/CheckListModel.h"
#include "dbtools/ImportRun.h"
#include "dbtools/ImportScan.h"

#include <QDialog>

#include <memory>

class DisplaySettings;
class LibraryLink;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// The import window: song files of the library's current folder, or of its whole tree,
// listed with a check box each and added to the song table on OK.
class frmImport : public QDialog {
    Q_OBJECT
public:
    // The scan lists the file types `display` shows in the library.
    frmImport(LibraryLink &library, const DisplaySettings &display, ImportRun::LyricReader reader,
              QWidget *parent = nullptr);
    ~frmImport() override;

    // Opens the database and lists the start folder; false (after a message) when the
    // database cannot be opened.
    bool Form_Load();
    void cmdOK_Click();

    CheckListModel folders;
    CheckListModel files;

    QListView *lstFolders = nullptr;
    QListView *lstFiles = nullptr;
    QLineEdit *txtAuthor = nullptr;
    QLineEdit *txtCategory = nullptr;
    QLineEdit *txtCodes = nullptr;
    QLabel *lblAuthor = nullptr;
    QLabel *lblCategory = nullptr;
    QCheckBox *chkFolders = nullptr;
    QCheckBox *chkMatch = nullptr;
    QCheckBox *chkLyr = nullptr;
    QPushButton *cmdFoldersSel = nullptr;
    QPushButton *cmdFoldersDes = nullptr;
    QPushButton *cmdFilesSel = nullptr;
    QPushButton *cmdFilesDes = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdAnnulla = nullptr;
    QLabel *lblSearch = nullptr;
    QList<QLabel *> Label1; // 0..2 the count line, 3 and 4 counter captions
    QWidget *picImported = nullptr;
    QLabel *lblImported = nullptr;
    QLabel *lblNotImported = nullptr;
    QLabel *lblKaraoke = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void relist();
    void ShowFileCount();
    void folderChecked(int row);
    void selectFolders(bool checked);
    void selectFiles(bool checked);
    void yieldToEvents();

    LibraryLink &m_library;
    const DisplaySettings &m_display;
    ImportRun::LyricReader m_reader;
    std::unique_ptr<DbConnection> m_db;
    std::unique_ptr<ImportScan> m_scan;
};
