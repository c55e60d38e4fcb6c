#pragma once

#include "dbtools/BreakableDialog.h"
#include "dbtools/ImportRun.h"

#include <functional>

class DatabaseCheck;
class LibraryLink;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class SongActionChoice;
class SongFileActions;

// The lyrics finder: walks the songs the library shows, lists those with lyrics and those with
// a problem, and tags or repairs them as chosen before GO!. BREAK stops the walk after the row
// in hand; the window cannot be closed while a walk runs.
class frmUtilities : public BreakableDialog {
    Q_OBJECT
public:
    frmUtilities(LibraryLink &library, SongFileActions &files, ImportRun::LyricReader reader,
                 QWidget *parent = nullptr);
    ~frmUtilities() override;

    // Lets pending events run, user input included so that BREAK gets through (a
    // ThrottledYield); tests replace it.
    std::function<void()> yield;

    void Form_Load();
    void cmdWB_Click();
    void cmdBreak_Click();
    void optError_Click(int index);
    void InitLyricGrid();
    void CheckDatabase();

    QString statusText() const;
    QString progressText() const;

    QGroupBox *frmLyrica = nullptr;
    QCheckBox *chkLyr = nullptr;
    QCheckBox *chkWB = nullptr;
    SongActionChoice *frmAction = nullptr;
    SongActionChoice *frmError = nullptr;
    QCheckBox *chkError = nullptr;
    QPushButton *cmdWB = nullptr;
    QPushButton *cmdBreak = nullptr;
    QLabel *lblLyr = nullptr;
    QLabel *lblError = nullptr;
    QTableWidget *grdLyr = nullptr;
    QStatusBar *sBarUtil = nullptr;
    QLabel *statusPanel = nullptr;
    QLabel *progressPanel = nullptr;
    QProgressBar *progress = nullptr;

protected:
    bool Form_Unload() override;

private:
    void buildControls();
    void CaricaCaptionEMenu();
    void setFramesEnabled(bool enabled);
    void showStatus(const QString &path, const QString &progressText);
    void showChange(const DatabaseCheck &check, int reportIndex);

    LibraryLink &m_library;
    SongFileActions &m_files;
    ImportRun::LyricReader m_reader;
    DatabaseCheck *m_check = nullptr; // the walk in progress
};
