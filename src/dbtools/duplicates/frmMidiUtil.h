#pragma once

#include "dbtools/BreakableDialog.h"
#include "dbtools/duplicates/DuplicateActions.h"
#include "dbtools/duplicates/DuplicateDetailModel.h"
#include "dbtools/duplicates/DuplicateScan.h"

#include <QDateTime>

#include <functional>
#include <memory>

class Database;
class LibraryLink;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QTableWidget;
class QTimer;
class ShortPathResolver;
class SongActionChoice;
class SongFileActions;

// The duplicate search window: it searches by itself once loaded, lists the groups of songs
// with equal files, shows the songs of the selected group with the one proposed for keeping
// current, and applies the chosen action to that group or to all groups.
class frmMidiUtil : public BreakableDialog {
    Q_OBJECT
public:
    frmMidiUtil(LibraryLink &library, SongFileActions &files, ShortPathResolver &resolver,
                QWidget *parent = nullptr);
    ~frmMidiUtil() override;

    // Lets pending events run, user input included so that BREAK gets through; tests replace
    // it. `clock` is the time the work table is stamped with and compared to.
    std::function<void()> yield;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    void Form_Load();
    void timWB_Timer();
    void SetDuplicateGridHeader();
    void SearchDuplicates();
    void grdDop_Click();
    void SelectRowToKeep();
    void cmdPlay_Click();
    void cmdStop_Click();
    void cmdBreak_Click();
    void optError_Click(int index);
    void cmdGO_Click();
    void cmdAuto_Click();
    void DeleteShortNameDuplicates();

    // The groups listed in grdDop (its blank row not counted).
    int groupCount() const;
    int currentDetailRow() const;
    QString statusText() const;
    long shortNameCount() const { return m_shortNameCount; }

    DuplicateDetailModel detail;

    QTableWidget *grdDop = nullptr;
    QTableView *dbDop = nullptr;
    SongActionChoice *frmError = nullptr;
    QPushButton *cmdGO = nullptr;
    QPushButton *cmdAuto = nullptr;
    QPushButton *cmdIO = nullptr;
    QPushButton *cmdPlay = nullptr;
    QPushButton *cmdStop = nullptr;
    QPushButton *cmdBreak = nullptr;
    QLabel *lblDop = nullptr;
    QLabel *lblSpec = nullptr;
    QLabel *lblWarn = nullptr;
    QStatusBar *sBarUtil = nullptr;
    QLabel *statusPanel = nullptr;
    QProgressBar *progress = nullptr;
    QTimer *timWB = nullptr;

protected:
    bool Form_Unload() override;

private:
    void buildControls();
    void CaricaCaptionEMenu();
    void closeDialog();
    void setStatus(const QString &text);
    void showProgress(qint64 value, qint64 maximum);
    void listGroups(const std::vector<DuplicateGroup> &groups);
    void selectGroupRow(int row);
    DuplicateActions::Code actionCode() const;
    bool ApplyActionToGroup();
    void ApplyActionToAllGroups();
    void removeTreatedGroup();
    bool yieldAndTest();

    LibraryLink &m_library;
    SongFileActions &m_files;
    ShortPathResolver &m_resolver;
    std::unique_ptr<Database> m_db; // the search's database, kept for the groups' songs
    DuplicateActions::Tally m_tally;
    bool m_break = false;
    bool m_autoRunning = false;
    long m_shortNameCount = 0;
};
