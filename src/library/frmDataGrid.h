#pragma once

#include "library/LibraryDialogs.h"
#include "library/LibraryKeyMap.h"
#include "library/QuickTitleList.h"
#include "library/RecordSource.h"
#include "library/browser/VolumeNodes.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class BookingQueuePanel;
class DisplaySettings;
class ColumnFinder;
class QueryChooser;
class QueryProgress;
class DatabaseFile;
class DatabaseOutage;
class FileListColumns;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class QuickTitleView;
class QTreeWidget;
class QTreeWidgetItem;

// The song library window: the song database in a grid, or the folder tree and file list,
// beside the booking queue. This class shows and wires the controls; the rules live in
// RecordSource, LibraryLayout, LibraryKeyMap and SongFields. Its neighbours are reached
// through the registry of the core (neighbours()) and the program-wide state (sharedState()).
class frmDataGrid : public QWidget {
    Q_OBJECT
public:
    // The extension boxes and shortcut letters read and set `display`.
    explicit frmDataGrid(DisplaySettings &display, QWidget *parent = nullptr);
    ~frmDataGrid() override;

    // Replaces the file and choice dialogs (tests answer them). Not owned.
    void setDialogs(LibraryDialogs *dialogs) { m_dialogs = dialogs; }
    DatabaseFile &databaseFile() { return *m_databaseFile; }
    LibraryDialogs &dialogs() { return *m_dialogs; }
    // The booking queue and its play lists.
    BookingQueuePanel &bookingQueue() { return *m_bookingQueue; }

    void Form_Load();
    void Form_Resize();
    void CaricaCaptionEMenu();

    // The song grid's design place, twips: the controls above it end at its top.
    static constexpr int GridTop = 780;
    static constexpr int GridHeight = 3600;
    // Inner height the controls take at their design size, twips.
    static constexpr int DesignHeight = GridTop + GridHeight + 30;
    // A grid too short for LeastRows rows at the style's row height shows its rows at the
    // height of their text. The least inner height (pixels) that shows LeastRows rows so.
    static constexpr int LeastRows = 3;
    int leastHeight() const;

    // Databases.
    void DB_Open();
    void DB_New();
    void DB_Close();
    void RifaiCaptionDB();
    // The request of the database file dialogs: the title, the song database filter, starting
    // in the open database's folder, else the home folder.
    LibraryDialogs::FileRequest databaseFileRequest(int titleMessage) const;

    // The grid.
    void OpenRecordSource();
    void grdDataGrid_DblClick();
    void SortRecords();
    // Narrows the grid to the rows meeting a condition the user types (F4).
    void FilterSongs();
    void AssestaLarghezza();
    void SetGridColumnWidths();
    void SelectListItem(int n);

    // Editing rows: `chkUpd_Click` switches the grid between browse and edit mode; in edit
    // mode Delete removes the selected rows, each after a question unless the program
    // itself is deleting (`RecordsDeleted`).
    void chkUpd_Click();
    // True when the row may go.
    bool grdDataGrid_BeforeDelete();
    void deleteSelectedRows();
    // Stores the mixer's settings into the current row (frmSaveParam); beeps when there is
    // no current row or the source cannot be written.
    void cmdSaveMidiOut_Click();

    // Buttons and the mode switch.
    void optDBFile_Click();
    void cmdRefresh_Click();
    void cmdLyric_Click();
    void picButtons_Resize();

    RecordSource &Data1() { return m_data1; }

    // Controls.
    QCheckBox *optDBFile = nullptr;
    QWidget *picButtons = nullptr;
    QWidget *picDB = nullptr;
    QWidget *picList = nullptr;
    QWidget *picFiles = nullptr;
    QPushButton *cmdOpenDB = nullptr;
    QPushButton *cmdNewDB = nullptr;
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdLyric = nullptr;
    QPushButton *cmdPrintReport = nullptr;
    QPushButton *cmdSaveMidiOut = nullptr;
    QPushButton *cmdSelectDB = nullptr;
    QPushButton *cmdClose = nullptr;
    QCheckBox *chkUpd = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QListWidget *lstQuery = nullptr;
    QLabel *imgZelvio = nullptr;
    QList<QCheckBox *> chkEst; // 1-based: chkEst[0] is unused
    QTableView *grdDataGrid = nullptr;
    QTreeWidget *tvwDirTree = nullptr;
    QLabel *lblPath = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QTableView *grdPren = nullptr;
    QCheckBox *chkBooking = nullptr;
    QPushButton *cmdPrenUp = nullptr;
    QPushButton *cmdPrenDown = nullptr;
    QPushButton *cmdClearPlayList = nullptr;
    QComboBox *cmbPlayList = nullptr;
    QPushButton *cmdSalvaPlayList = nullptr;
    QuickTitleView *grdSongs = nullptr;

    // Window variables.
    bool SuppressEvents = false;
    bool LabelEditing = false;
    bool QueueHasFocus = false;
    bool QuietFind = false;
    QString FindText;
    int ListRepaintStep = 50;
    QString PendingSortOrder;
    bool SortDescending = false;
    bool ListClickBusy = false;

    // The shortcut dispatcher of the core, which gets the character of a shortcut letter
    // typed in this window; unset until the dispatcher exists.
    std::function<void(int &code)> ExecuteShortcut;

    // Finding and the saved queries (ColumnFinder, QueryChooser).
    void FindInColumn(const QString &defaultText);
    void FindNext();
    void lstQuery_Click();
    void SelectQueryByKey(QChar key);

    // The quick title list (F2): every title of the grid's source, or every file of the file
    // list, laid over the window; `SelezionaSong` selects the current cell's song and closes it.
    void ShowSongList();
    void SelezionaSong();
    void grdSongs_LostFocus();
    // Rebuilds the folder tree (the computer, the personal folder, the root volume) and
    // opens it down to `path`, whose node becomes the highlighted one.
    void LoadTreeView(const QString &path);
    // A folder node made current: the file list shows its folder, which is remembered.
    void tvwDirTree_NodeClick(QTreeWidgetItem *node);
    // Lists the files of CurrentFolder whose types are switched on (every file in the
    // personal folder); an unreadable folder falls back to the program folder.
    virtual void FillFileList();
    // Removes every node and builds the tree again, open down to `path`.
    void ReloadTreeView(const QString &path);
    // Where the tree's volume nodes come from; tests give their own mounts. A listing that
    // takes longer than MountsTimeLimit (a stalled server) gives way to the mount table's.
    MountSource Mounts = SystemMounts;
    std::chrono::milliseconds MountsTimeLimit{2000};

    // The file list: playing, sorting, the type boxes, renaming in place.
    void ListView1_DblClick();
    void ListView1_ColumnClick(int column);
    void chkEst_Click(int i);
    // A right click on a box: that type alone is listed.
    void chkEst_MouseDown(int i);
    // A name typed over a file of the list, or over a folder of the tree; true when the file
    // or folder now has that name (the handlers set the item's text themselves).
    bool ListView1_AfterLabelEdit(QTreeWidgetItem *item, const QString &name);
    bool tvwDirTree_AfterLabelEdit(QTreeWidgetItem *node, const QString &name);
    void ListView1_StartLabelEdit();
    void tvwDirTree_StartLabelEdit();

    // Folder operations on the highlighted folder, and copying a file to a chosen one.
    void DeleteFolder();
    void NewFolder();
    long FindInFolder(const QString &folder);
    void CopyOrMoveFilesTo(const QString &source, const QString &baseName, bool move);
    // The drops on the tree: the list's selected files, or files from another program.
    void tvwDirTree_DragDrop(QTreeWidgetItem *target);
    void tvwDirTree_OLEDragDrop(QTreeWidgetItem *target, const QStringList &files);
    void InitPrenGrid();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void buildExtensionBoxes();
    void connectControls();
    void connectTree();
    void onHeaderClicked(int column);
    void onCurrentRowChanged();
    void onGridContextMenu(const QPoint &pos);
    void onListContextMenu(const QPoint &pos);
    void onTreeContextMenu(const QPoint &pos);
    void connectFileList();
    void paintExtensionBox(QCheckBox *box, bool shown);
    // The width a grid cell needs to show `text` whole, as the grid measures a cell: the text,
    // its margins and the grid line; 0 for no text.
    int cellWidth(const QString &text) const;
    bool isVolumeNode(const QTreeWidgetItem *node) const;
    bool treeDragEvent(QEvent *event);
    bool fileListEvent(QEvent *event);
    void startListDrag();
    void highlight(QTreeWidgetItem *node);
    LibraryKeyResult mapKeyDown(const QKeyEvent *event) const;
    bool handleKeyDown(QKeyEvent *event);
    bool handleKeyPress(QKeyEvent *event);
    void runKeyAction(int action, QChar character);
    void afterDatabaseChosen(const QString &file);
    void reportOpenFailure(const DbError &error, bool queryListWasEmpty);
    void queryListFailed(const DbError &error);
    // Fills `list` with the titles of the grid or of the file list; false when there are none.
    bool readQuickTitles(QuickTitleList &list, int columns);
    // The edit-mode hint of the column under the pointer.
    void setGridToolTip(int x);
    bool databaseOpen() const;
    bool databaseMode() const;
    // Pixels the grid takes around its rows: its frame, header and horizontal scroll bar.
    int gridFrameHeight() const;
    // The grid's rows at the style's height, or at their text's where that leaves fewer than
    // LeastRows in sight.
    void fitGridRows();
    void setDatabaseMenu(std::initializer_list<int> items, bool enabled);
    // Back to no database: the menus, the buttons and the folder view. `forget` clears the
    // settings' database too (the host closed it); else they stay as the host left them.
    void closeDatabase(bool forget);

    // A song database whose disk stopped answering (DatabaseOutage). An operation on the open
    // one that met it says so in the status bar; an open that met it goes on as with no
    // database and opens it once its disk answers. Past the read time limit the database is let
    // go, with a message naming it.
    void tellNotAnswering(const DbError &error);
    void awaitDatabase(const QString &name, const QString &source, bool shown);
    void onDatabaseAnswered(const QString &path);
    void onDatabaseGivenUp(const QString &path);
    struct AwaitedDatabase {
        QString name;
        QString source;
        bool shown = false; // database mode
    };
    std::optional<AwaitedDatabase> m_awaited;
    std::unique_ptr<DatabaseOutage> m_outage;
    bool m_outageNoticed = false; // panel 3 says the database does not answer
    // The mode switch leaves the stored mode alone: the database went for its disk, not by the
    // host's choice.
    bool m_keepStoredMode = false;

    RecordSource m_data1;
    // Watches every run of the record source; its window lets the user stop a long query.
    std::unique_ptr<QueryProgress> m_queryProgress;
    // The file list's sort column and order; the first sort is by name, ascending.
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // A press on the file list with files selected, which may become a drag.
    bool m_listPressed = false;
    QPoint m_pressPos;
    // The node of the current folder when a drag came over the tree.
    QTreeWidgetItem *m_dragStartNode = nullptr;
    // Counts the fills: a fill that yields and finds a newer one started stops there.
    quint64 m_fillGeneration = 0;
    std::unique_ptr<DatabaseFile> m_databaseFile;
    std::unique_ptr<QueryChooser> m_queries;
    std::unique_ptr<ColumnFinder> m_finder;
    DisplaySettings &m_display;
    BookingQueuePanel *m_bookingQueue = nullptr; // a child of this window
    FileListColumns *m_listColumns = nullptr;    // a child of the file list
    std::unique_ptr<QtLibraryDialogs> m_qtDialogs;
    LibraryDialogs *m_dialogs = nullptr;
    // Off while the quick list is open: the window's own key handlers leave the keys to it.
    bool m_keyPreview = true;
    bool m_captionAwaitsCount = false; // panel 3 was written before the rows were counted
    // Where the pending sort's column and direction come from.
    LibraryDialogs::SortChoice m_pendingSort;
};
