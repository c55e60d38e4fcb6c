/*
 * Shows a library window in which the optDBFile box switches between a song database grid and a
 * folder browser, with a booking queue beside them. Controls are placed in twips through px(). On
 * every resize their sizes are measured back in twips, passed to computeLibraryLayout, and the
 * result is applied in pixels. Opening a database goes through OpenRecordSource, which on failure
 * clears the library state's database name and record source. A disk that stops answering is
 * handed to DatabaseOutage, whose answered and givenUp signals reopen or drop the database.
 * Construction builds and connects the controls, Form_Load then fills captions, extension boxes,
 * the stored mode and the lists, and an application-wide event filter sees keys before any control
 * does.
 */
#include "library/frmDataGrid.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/SettingsNotice.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/DbToolsServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/ShortcutKeyFilter.h"
#include "library/BookingQueuePanel.h"
#include "library/ColumnFinder.h"
#include "library/DatabaseFile.h"
#include "library/DatabaseOutage.h"
#include "library/DatabaseSettings.h"
#include "library/LibraryKeyMap.h"
#include "library/LibraryLayout.h"
#include "library/PlayRow.h"
#include "library/QueryChooser.h"
#include "library/QueryList.h"
#include "library/QueryProgress.h"
#include "library/QuickTitleView.h"
#include "library/SongFields.h"
#include "library/browser/FileListColumns.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/FittedCaption.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PanelFont.h"
#include "platform/ui/ZelvioLogo.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

namespace {

// Used both in the choosers' filter and as the default suffix of the file request.
const QString DatabaseSuffix = QStringLiteral("zdb");

// The database choosers' filter, named in the host's language.
QString databaseFilter()
{
    // Produces the translated name followed by " (*.zdb)", with the suffix taken from
    // DatabaseSuffix.
    return GetMessageText(MessageNumber::SongDatabaseFiles,
                          QStringLiteral("Zelvio song database")) +
           QStringLiteral(" (*.") + DatabaseSuffix + QLatin1Char(')');
}

// Where a panel goes when the other one of the same place is in view.
constexpr int OutOfSight = -20000; // twips

// Database menu entries the library makes available or not.
enum DatabaseMenu {
    MenuSelect = 8,
    MenuImport = 10,
    MenuUtilities = 11,
    MenuQueries = 12,
    MenuPreview = 14,
    MenuPrint = 15,
    MenuClose = 18
};

// Items of the song popup.
enum SongPopup {
    PopPlay = 0,
    PopFind = 2,
    PopQuickSelect = 6,
    PopCopyTo = 10,
    PopMoveTo = 11,
    PopDelete = 20,
    PopInfo = 90
};

// Rounds to the nearest pixel rather than truncating: at 15 twips to a pixel, 22 twips gives 1 px
// and 23 gives 2.
int px(int twips)
{
    return int(std::lround(twips / double(TwipsPerPixel)));
}

// Exact only for whole pixels, so twips(px(t)) can differ from t: at 15 per pixel, 22 twips
// becomes 1 px, which becomes 15 twips.
int twips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// All four values are in twips, so the figures in buildControls use the same unit as the layout
// code.
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QSize twipsSize(const QWidget *w)
{
    return QSize(twips(w->width()), twips(w->height()));
}

QString message(int number)
{
    return GetMessageText(number);
}

// Message 1106 with the error's number and description.
void showDatabaseError(const DbError &error)
{
    MessageBoxes::instance().show(message(1106) + QString::number(error.number) + QLatin1Char(' ') +
                                      error.description,
                                  QString());
}

IniFile settingsFile()
{
    return IniFile(AppFolder::settingsFile());
}

// The hourglass while a database operation runs, restored on every way out.
class BusyCursor {
public:
    // Qt stacks override cursors, so each instance pushes one cursor and its destructor pops
    // exactly that one, also on an early return.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

LibraryState &library()
{
    return sharedState().library;
}

void setPanel(int panel, const QString &text)
{
    // Does nothing while no main frame is registered in neighbours().
    if (MainFrame *frame = neighbours().frame)
        frame->setPanelText(panel, text);
}

QAction *mainMenuItem(const char *array, int index)
{
    MainFrame *frame = neighbours().frame;
    // Gives null without a main frame, so callers check the action before using it.
    return frame ? frame->menuItem(QString::fromLatin1(array), index) : nullptr;
}

void setDatabaseMenuEnabled(int index, bool enabled)
{
    if (QAction *item = mainMenuItem("mnuDataBase", index))
        item->setEnabled(enabled);
}

void setPopupItemEnabled(int index, bool enabled)
{
    if (QAction *item = mainMenuItem("mnupData", index))
        item->setEnabled(enabled);
}

void mnupData_Click(int index)
{
    if (MainFrame *frame = neighbours().frame)
        frame->mnupData_Click(index);
}

void ShowSongScreen()
{
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->ShowSongScreen();
}

bool hasDbTool(const char *name)
{
    DbToolsServices *tools = neighbours().dbtools;
    // False also when no database tools service is registered.
    return tools && tools->hasWindow(QString::fromLatin1(name));
}

QPushButton *button(const char *text, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromLatin1(text), parent);
    // Tab focus only: clicking a button leaves the keyboard focus in the grid or list.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

frmDataGrid::frmDataGrid(DisplaySettings &display, QWidget *parent)
    : QWidget(parent), m_display(display), m_databaseFile(std::make_unique<DatabaseFile>()),
      m_queries(std::make_unique<QueryChooser>(*this)),
      m_finder(std::make_unique<ColumnFinder>(*this)),
      m_qtDialogs(std::make_unique<QtLibraryDialogs>(this))
{
    // Every dialog goes through m_dialogs, which points at the Qt implementation owned by
    // m_qtDialogs.
    m_dialogs = m_qtDialogs.get();
    m_queryProgress = std::make_unique<QueryProgress>(this);
    // The grid data reports query progress through this window's QueryProgress.
    m_data1.setProgress(m_queryProgress.get());
    m_outage = std::make_unique<DatabaseOutage>();
    // answered and givenUp carry the path of the database that came back or was given up on.
    connect(m_outage.get(), &DatabaseOutage::answered, this,
            [this](const QString &path) { onDatabaseAnswered(path); });
    connect(m_outage.get(), &DatabaseOutage::givenUp, this,
            [this](const QString &path) { onDatabaseGivenUp(path); });
    setObjectName(QStringLiteral("frmDataGrid"));
    usePanelFont(*this);
    // Controls must exist before connectControls wires their signals.
    buildControls();
    connectControls();
    // Key preview: the window sees every key typed into any of its controls first.
    qApp->installEventFilter(this);
    ShortcutKeyFilter::markRoutesOwnKeys(this);
}

frmDataGrid::~frmDataGrid()
{
    // The application outlives this window, so the filter must be removed before the window is
    // destroyed.
    qApp->removeEventFilter(this);
}

void frmDataGrid::buildControls()
{
    resize(px(12000), px(4500));

    picButtons = new QWidget(this);
    place(picButtons, 0, 0, 12000, 750);
    optDBFile = new QCheckBox(QStringLiteral("Files or Database"), picButtons);
    // The boxes are as wide as their captions need in the panel font.
    place(optDBFile, 60, 30, 1830, 300);
    cmdOpenDB = button("Open DataBase", picButtons);
    place(cmdOpenDB, 1920, 30, 1470, 330);
    cmdNewDB = button("New DataBase", picButtons);
    place(cmdNewDB, 3420, 30, 1470, 330);
    cmdImport = button("Scan/Import in Database", picButtons);
    place(cmdImport, 1920, 390, 2970, 330);
    // cmdLyric takes the same place as cmdImport, and optDBFile_Click lets at most one of them
    // show.
    cmdLyric = button("Find Lyrics in Midi", picButtons);
    place(cmdLyric, 1920, 390, 2970, 330);

    picDB = new QWidget(picButtons);
    // picDB and picList share one rectangle; optDBFile_Click moves the one not in use to
    // OutOfSight.
    place(picDB, 4950, 0, 7050, 750);
    cmdSelectDB = button("Select from DataBase", picDB);
    place(cmdSelectDB, 0, 30, 1980, 330);
    cmdClose = button("Close Database", picDB);
    place(cmdClose, 0, 390, 1980, 330);
    chkUpd = new QCheckBox(QStringLiteral("Modify Database"), picDB);
    place(chkUpd, 2040, 30, 1860, 330);
    cmdRefresh = button("Reload DataBase", picDB);
    place(cmdRefresh, 2040, 390, 1860, 330);
    cmdSaveMidiOut = button("Save Midi parameter", picDB);
    place(cmdSaveMidiOut, 3960, 390, 1920, 330);
    cmdPrintReport = button("Print Report", picDB);
    place(cmdPrintReport, 3960, 30, 1920, 330);
    lstQuery = new QListWidget(picDB);
    place(lstQuery, 5940, 15, 1050, 720);
    // The logo shares the query list's corner and stays hidden until the layout reports
    // logoVisible.
    imgZelvio = new QLabel(picDB);
    imgZelvio->setPixmap(ZelvioLogo());
    imgZelvio->setAlignment(Qt::AlignCenter);
    place(imgZelvio, 6000, 15, 1200, 720);
    imgZelvio->hide();

    picList = new QWidget(picButtons);
    place(picList, 4950, 0, 7050, 750);
    // chkEst[0] is a null placeholder, so chkEst[i] is box i, numbered from 1 like FileTypes and
    // the ActiveExtensions string.
    chkEst.append(nullptr);
    auto *first = new QCheckBox(picList);
    place(first, 30, 30, 840, 330);
    chkEst.append(first);

    grdDataGrid = new QTableView(this);
    place(grdDataGrid, 0, GridTop, 12000, GridHeight);
    // The model belongs to m_data1; the view only shows it.
    grdDataGrid->setModel(&m_data1.model());
    grdDataGrid->setSortingEnabled(false);
    // Cells are not edited through the view's own triggers.
    grdDataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDataGrid->setContextMenuPolicy(Qt::CustomContextMenu);

    picFiles = new QWidget(this);
    // The folder browser takes the same rectangle as the grid; only one of them is visible at a
    // time.
    place(picFiles, 0, GridTop, 12000, GridHeight);
    tvwDirTree = new QTreeWidget(picFiles);
    tvwDirTree->setHeaderHidden(true);
    lblPath = new QLabel(picFiles);
    ListView1 = new QTreeWidget(picFiles);
    ListView1->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"),
                                QStringLiteral("Created"), QStringLiteral("Size")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listColumns = new FileListColumns(ListView1);

    // The queue buttons start at shared points; Form_Resize moves each one to its place.
    cmdPrenUp = button("^", this);
    place(cmdPrenUp, 0, 810, 330, 300);
    cmdPrenDown = button("v", this);
    place(cmdPrenDown, 0, 810, 330, 300);
    chkBooking = new QCheckBox(this);
    place(chkBooking, 0, 780, 2010, 300); // to the right edge of the widest queue
    cmdClearPlayList = button("x", this);
    place(cmdClearPlayList, 0, 1110, 330, 330);
    cmbPlayList = new QComboBox(this);
    place(cmbPlayList, 0, 1140, 2085, 315);
    cmdSalvaPlayList = button("s", this);
    place(cmdSalvaPlayList, 0, 1110, 330, 330);
    grdPren = new QTableView(this);
    place(grdPren, 0, 1500, QueueMaxWidth, 2880);
    m_bookingQueue = new BookingQueuePanel(*this, m_display);
    // Hidden until a quick title list is requested; its select and close requests are wired in
    // connectControls.
    grdSongs = new QuickTitleView(this);
    grdSongs->setObjectName(QStringLiteral("grdSongs"));
    grdSongs->hide();

    const std::pair<QWidget *, const char *> names[] = {{optDBFile, "optDBFile"},
                                                        {cmdOpenDB, "cmdOpenDB"},
                                                        {cmdNewDB, "cmdNewDB"},
                                                        {cmdImport, "cmdImport"},
                                                        {cmdLyric, "cmdLyric"},
                                                        {cmdSelectDB, "cmdSelectDB"},
                                                        {cmdClose, "cmdClose"},
                                                        {chkUpd, "chkUpd"},
                                                        {cmdRefresh, "cmdRefresh"},
                                                        {cmdSaveMidiOut, "cmdSaveMidiOut"},
                                                        {cmdPrintReport, "cmdPrintReport"},
                                                        {imgZelvio, "imgZelvio"},
                                                        {lblPath, "lblPath"},
                                                        {cmdPrenUp, "cmdPrenUp"},
                                                        {cmdPrenDown, "cmdPrenDown"},
                                                        {chkBooking, "chkBooking"},
                                                        {cmdClearPlayList, "cmdClearPlayList"},
                                                        {cmdSalvaPlayList, "cmdSalvaPlayList"}};
    for (const auto &[control, name] : names)
        control->setObjectName(QString::fromLatin1(name));
    // The window's right edge may cut the buttons and boxes of its top panels: their captions
    // fit the part that shows.
    for (QAbstractButton *control : picButtons->findChildren<QAbstractButton *>())
        FittedCaption::set(*control, control->text());
}

void frmDataGrid::connectControls()
{
    connect(optDBFile, &QCheckBox::toggled, this, [this] { optDBFile_Click(); });
    connectTree();
    connect(cmdOpenDB, &QPushButton::clicked, this, [this] { DB_Open(); });
    connect(cmdNewDB, &QPushButton::clicked, this, [this] { DB_New(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { DB_Close(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    // A caption written before the row count was known is rewritten once the model reports it.
    connect(&m_data1.model(), &SongTableModel::rowCountKnown, this, [this] {
        if (m_captionAwaitsCount)
            RifaiCaptionDB();
    });
    connect(cmdLyric, &QPushButton::clicked, this, [this] { cmdLyric_Click(); });
    connect(lstQuery, &QListWidget::itemClicked, this, [this] { lstQuery_Click(); });
    connect(cmdSelectDB, &QPushButton::clicked, this,
            [] { neighbours().dbtools->frmSelect_Show(); });
    connect(cmdImport, &QPushButton::clicked, this, [] { neighbours().dbtools->frmImport_Show(); });
    connect(cmdPrintReport, &QPushButton::clicked, this,
            [] { neighbours().dbtools->frmReport_Show(); });
    // A button whose tool window does not exist yet stays unavailable.
    cmdSelectDB->setEnabled(hasDbTool("frmSelect"));
    cmdImport->setEnabled(hasDbTool("frmImport"));
    cmdPrintReport->setEnabled(hasDbTool("frmReport"));

    // Double-clicking a row plays the song of the current row.
    connect(grdDataGrid, &QTableView::doubleClicked, this, [this] { grdDataGrid_DblClick(); });
    connect(grdDataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { onHeaderClicked(column); });
    connect(grdDataGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { onCurrentRowChanged(); });
    connect(grdDataGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { onGridContextMenu(pos); });
    connect(chkUpd, &QCheckBox::toggled, this, [this] { chkUpd_Click(); });
    connect(cmdSaveMidiOut, &QPushButton::clicked, this, [this] { cmdSaveMidiOut_Click(); });
    connect(grdSongs, &QuickTitleView::selectRequested, this, [this] { SelezionaSong(); });
    connect(grdSongs, &QuickTitleView::closeRequested, this, [this] { grdSongs_LostFocus(); });
}

// ---- loading, captions, mode ----

void frmDataGrid::CaricaCaptionEMenu()
{
    // Replaces the design captions of buildControls and sets tooltips from the message texts.
    chkBooking->setText(message(1063));
    ListView1->setHeaderLabels({message(1070), message(1064), message(1066), message(1068)});
    const std::pair<QWidget *, int> tips[] = {
        {cmdOpenDB, 1071},  {cmdNewDB, 1072},         {optDBFile, 1073},
        {cmdImport, 1074},  {cmdLyric, 1277},         {cmdSaveMidiOut, 1076},
        {cmdSelectDB, 875}, {cmdClose, 1079},         {chkUpd, 1080},
        {cmdRefresh, 1082}, {cmdSalvaPlayList, 1332}, {cmdClearPlayList, 1333}};
    for (const auto &[control, number] : tips)
        control->setToolTip(message(number));
}

void frmDataGrid::buildExtensionBoxes()
{
    // Character i-1 of ActiveExtensions holds box i's state.
    const QString active = m_display.ActiveExtensions;
    // Box 1 stays where buildControls put it, and every other box is placed relative to earlier
    // boxes.
    QCheckBox *box1 = chkEst[1];
    for (int i = 1; i <= FileTypeCount; ++i) {
        QCheckBox *box = i == 1 ? box1 : new QCheckBox(picList);
        if (i > 1) {
            // Two rows: odd boxes side by side in the first, each even box under the odd one
            // before it.
            if (i % 2 == 1)
                box->move(chkEst[i - 2]->x() + chkEst[i - 2]->width(), box1->y());
            else
                box->move(chkEst[i - 1]->x(), box1->y() + box1->height());
            // Every box takes box 1's size, so the rows and columns line up.
            box->resize(box1->size());
            // Appended in order, so chkEst[i - 1] and chkEst[i - 2] already exist when box i looks
            // back at them.
            chkEst.append(box);
        }
        box->setObjectName(QStringLiteral("chkEst(%1)").arg(i));
        FittedCaption::set(*box, FileTypes[size_t(i)].Extension.toString());
        // With "*.*" boxes 1 and 3 start checked; a string shorter than FileTypeCount leaves the
        // boxes past its end unchecked.
        const bool shown = active.mid(i - 1, 1) == QLatin1String("*");
        box->setChecked(shown);
        paintExtensionBox(box, shown);
        box->setVisible(true);
    }
    // Connected only after every box exists.
    connectFileList();
}

void frmDataGrid::Form_Load()
{
    auto &state = library();
    CaricaCaptionEMenu();
    // Keeps optDBFile_Click from acting while the window is filled.
    SuppressEvents = true;

    ListRepaintStep = 50;
    InitPrenGrid();
    buildExtensionBoxes();

    // Puts the folder browser at the grid's top, so the two overlap exactly.
    picFiles->move(picFiles->x(), grdDataGrid->y());
    picFiles->setVisible(true);

    IniFile ini = settingsFile();
    const DatabaseSettings stored(ini);
    state.DatabaseName = stored.database();
    // Without a stored database there is no record source, and the mode box is disabled.
    if (state.DatabaseName.isEmpty()) {
        state.CurrentSQL.clear();
        optDBFile->setEnabled(false);
    } else {
        state.CurrentSQL = stored.recordSource();
    }

    // The stored mode is applied through a real change of the box, so the mode switch
    // always runs once, also when the stored mode equals the box's design value.
    const bool databaseModeStored = stored.databaseShown();
    optDBFile->setChecked(!databaseModeStored);
    SuppressEvents = false;
    optDBFile->setChecked(databaseModeStored);
    // Suppressed again for the rest of loading, so the tree and record-source steps fire no
    // handlers.
    SuppressEvents = true;

    // Falls back to the process's current folder when none is stored.
    state.CurrentFolder = AddBackslash(stored.folder(QDir::currentPath()));

    // The tree is loaded before the record source opens, so it stands even when opening the
    // database fails.
    LoadTreeView(state.CurrentFolder);
    if (!state.DatabaseName.isEmpty())
        OpenRecordSource();
    // Tested again after OpenRecordSource, which clears the name when opening fails or is
    // deferred, so a failed open also hides the import and lyric buttons.
    if (state.DatabaseName.isEmpty()) {
        picFiles->setVisible(true);
        cmdImport->setVisible(false);
        cmdLyric->setVisible(false);
    }
    SuppressEvents = false;
    // Runs after suppression is lifted, so its handlers act normally.
    FillFileList();
}

void frmDataGrid::optDBFile_Click()
{
    // Nothing happens while the window is loading or another step suppresses events.
    if (SuppressEvents)
        return;
    const bool database = optDBFile->isChecked();
    const bool open = databaseOpen();
    // The panel not in use is moved out of sight rather than hidden.
    picDB->move(picDB->x(), database ? 0 : px(OutOfSight));
    picList->move(picList->x(), database ? px(OutOfSight) : 0);
    picFiles->setVisible(!database);
    picFiles->setEnabled(!database);
    grdDataGrid->setVisible(database);
    grdDataGrid->setEnabled(database);
    // Focus policies swap with the view, so Tab never lands in the hidden one.
    grdDataGrid->setFocusPolicy(database ? Qt::StrongFocus : Qt::NoFocus);
    ListView1->setFocusPolicy(database ? Qt::NoFocus : Qt::StrongFocus);
    // Leaving the database view ends grid editing; unchecking the box runs chkUpd_Click.
    if (!database)
        chkUpd->setChecked(false);
    // The button serves the open database in its view; a record source opened in the folder
    // view (a database made or opened there) left it off.
    cmdLyric->setVisible(database);
    cmdLyric->setEnabled(database && open);
    // Importing is offered only in the folder view and only with a database open.
    cmdImport->setVisible(!database && open);
    setDatabaseMenuEnabled(MenuImport, !database && open);
    setDatabaseMenuEnabled(MenuUtilities, database);

    // Written only when it changes: loading the window rewrites nothing.
    if (!m_keepStoredMode) {
        IniFile ini = settingsFile();
        noticeUnlessWritten(DatabaseSettings(ini).writeDatabaseShown(database), ini);
    }
    ShowSongScreen();
}

void frmDataGrid::picButtons_Resize()
{
    // Each panel is stretched to the right edge: with picButtons 800 px wide and picDB at x 330,
    // picDB becomes 470 px wide.
    picDB->resize(picButtons->width() - picDB->x(), picDB->height());
    picList->resize(picButtons->width() - picList->x(), picList->height());
}

void frmDataGrid::resizeEvent(QResizeEvent *event)
{
    // picButtons is widened and its panels stretched before Form_Resize, which measures picDB and
    // cmdPrintReport.
    QWidget::resizeEvent(event);
    picButtons->resize(width(), picButtons->height());
    picButtons_Resize();
    Form_Resize();
}

void frmDataGrid::Form_Resize()
{
    const MainFrame *frame = neighbours().frame;
    const bool maximized = frame && frame->frameState() == WindowState::Maximized;
    // No layout is computed while booking was started from the command line or the frame is
    // minimized.
    if (coreState().BookingFromCommandLine ||
        (frame && frame->frameState() == WindowState::Minimized))
        return;
    LibraryLayoutInput in;
    in.windowWidth = twips(width());
    // Frame metrics are passed in pixels; every other measure is passed in twips.
    in.frameHeightPx = int(coreState().metrics.FrameHeight);
    in.borderHeightPx = int(coreState().metrics.BorderHeight);
    in.gridEditing = chkUpd->isChecked();
    in.queueCount = m_bookingQueue->queue().QueueCount();
    in.queueWidth = twips(grdPren->width());
    in.frameMaximized = maximized;
    in.karaokeEnlarged = m_display.KaraokeEnlarged;
    // Only the grid's left edge comes from the control; its top and height are the fixed GridTop
    // and GridHeight.
    in.grid = QRect(twips(grdDataGrid->x()), GridTop, 0, GridHeight);
    in.windowHeight = twips(height());
    in.prenUp = twipsSize(cmdPrenUp);
    in.prenDown = twipsSize(cmdPrenDown);
    in.booking = twipsSize(chkBooking);
    in.clearPlayList = twipsSize(cmdClearPlayList);
    in.salvaPlayList = twipsSize(cmdSalvaPlayList);
    in.picDBWidth = twips(picDB->width());
    in.printReportRight = twips(cmdPrintReport->x() + cmdPrintReport->width());
    in.logoWidth = twips(imgZelvio->width());
    const LibraryLayoutResult out = computeLibraryLayout(in);

    auto toPx = [](const QRect &r) {
        return QRect(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
    };
    auto movePx = [](QWidget *w, const QPoint &p) { w->move(px(p.x()), px(p.y())); };
    // A size the window system refuses (negative) leaves the control as it was.
    auto setRect = [&](QWidget *w, const QRect &r) {
        if (r.width() >= 0 && r.height() >= 0)
            w->setGeometry(toPx(r));
    };
    setRect(grdDataGrid, out.grid);
    // Must follow the grid's resize, because it reads the grid's new height.
    fitGridRows();
    grdPren->setVisible(out.queueVisible);
    // Column 1 is given its width only when the result has that column.
    if (grdDataGrid->model()->columnCount() > 1)
        grdDataGrid->setColumnWidth(1, px(out.nameColumnWidth));
    movePx(cmdPrenUp, out.prenUp);
    movePx(cmdPrenDown, out.prenDown);
    movePx(chkBooking, out.booking);
    movePx(cmdClearPlayList, out.clearPlayList);
    movePx(cmbPlayList, out.playList);
    // A zero or negative width keeps the box's current width.
    if (out.playListWidth > 0)
        cmbPlayList->resize(px(out.playListWidth), cmbPlayList->height());
    movePx(cmdSalvaPlayList, out.salvaPlayList);
    setRect(grdPren, out.queue);
    setRect(picFiles, out.files);
    setRect(tvwDirTree, out.tree);
    // The path label keeps its own height; only its position and width change.
    lblPath->setGeometry(px(out.pathLabel.left()), px(out.pathLabel.top()),
                         px(out.pathLabel.width()), lblPath->height());
    setRect(ListView1, out.fileList);
    // Keeps the current file and folder in view after their lists change size.
    if (QTreeWidgetItem *item = ListView1->currentItem())
        ListView1->scrollToItem(item);
    if (QTreeWidgetItem *node = tvwDirTree->currentItem())
        tvwDirTree->scrollToItem(node);
    // A negative width from the layout is clamped, so the query list shrinks to nothing instead.
    const int listWidth = std::max(0, out.queryListWidth);
    lstQuery->setGeometry(px(out.queryListLeft), lstQuery->y(), px(listWidth), lstQuery->height());
    imgZelvio->setVisible(out.logoVisible);
    if (out.logoVisible)
        imgZelvio->move(px(out.logoLeft), imgZelvio->y());
    // Beside a hidden queue the clear button lies at the window's right edge: it shows only
    // where the window holds it whole.
    cmdClearPlayList->setVisible(rect().contains(cmdClearPlayList->geometry()));
    update();
}

int frmDataGrid::gridFrameHeight() const
{
    // Counts the grid's pixels that hold no rows: the frame on both sides, the header and the
    // horizontal scroll bar.
    return 2 * grdDataGrid->frameWidth() + grdDataGrid->horizontalHeader()->sizeHint().height() +
           grdDataGrid->horizontalScrollBar()->sizeHint().height();
}

int frmDataGrid::leastHeight() const
{
    // The grid's top plus 30 twips, its frame, and LeastRows rows at their smallest size.
    return px(GridTop + 30) + gridFrameHeight() +
           LeastRows * grdDataGrid->verticalHeader()->minimumSectionSize();
}

void frmDataGrid::fitGridRows()
{
    QHeaderView *rows = grdDataGrid->verticalHeader();
    const int styleRow =
        rows->style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeVertical, nullptr, rows);
    // Example: a 200 px grid with a 60 px frame, 30 px style rows and five LeastRows has 140 <
    // 150, so the rows shrink to the minimum size.
    const bool packed = grdDataGrid->height() - gridFrameHeight() < LeastRows * styleRow;
    const int wanted = packed ? rows->minimumSectionSize() : styleRow;
    // Returns when nothing changes, to avoid resetting the header on every resize.
    if (rows->defaultSectionSize() == wanted)
        return;
    // When there is room again, resetting returns rows to the style's default size instead of a
    // fixed number.
    if (packed)
        rows->setDefaultSectionSize(wanted);
    else
        rows->resetDefaultSectionSize();
}

// ---- record source ----

bool frmDataGrid::databaseOpen() const
{
    // A database counts as open while its name is set; every failing open clears the name.
    return !library().DatabaseName.isEmpty();
}

bool frmDataGrid::databaseMode() const
{
    return optDBFile->isChecked();
}

void frmDataGrid::setDatabaseMenu(std::initializer_list<int> items, bool enabled)
{
    for (int item : items)
        setDatabaseMenuEnabled(item, enabled);
}

void frmDataGrid::OpenRecordSource()
{
    auto &state = library();
    // Taken before ListaQuery refills the list; an empty list tells reportOpenFailure this is a
    // first open.
    const bool queryListWasEmpty = lstQuery->count() == 0;
    // Taken before a failure can uncheck the box, so a deferred open can later restore the view.
    const bool shown = databaseMode();
    DbError error;
    DbError listError;
    {
        // The block ends the busy cursor before any message box appears.
        BusyCursor busy;
        m_data1.setDatabaseName(state.DatabaseName);
        m_data1.setRecordSource(state.CurrentSQL);
        error = m_data1.refresh();
        if (!error) {
            // A freshly opened source has no sort order yet.
            state.SortOrder.clear();
            grdDataGrid->viewport()->update();
            RifaiCaptionDB();
            setDatabaseMenu({MenuSelect}, true);
            const bool database = databaseMode();
            setDatabaseMenu({MenuImport}, !database);
            setDatabaseMenu({MenuUtilities}, database);
            cmdLyric->setEnabled(database);
            setDatabaseMenu({MenuQueries, MenuPreview, MenuPrint, MenuClose}, true);
            optDBFile->setEnabled(true);
            if (SongDb *db = m_data1.database())
                listError = ListaQuery(lstQuery, *db, QLatin1Char('*'), true);
            // Only when both the refresh and the query list succeed; BusyCursor's destructor
            // restores the cursor on this return.
            if (!listError)
                return;
        }
    }
    // A query-list error takes precedence over the refresh's error.
    const DbError &failure = listError ? listError : error;
    const bool notAnswered = failure.number == DbError::NotAnswered;
    // Captured before the failure steps below clear the library state.
    const AwaitedDatabase opening{state.DatabaseName, state.CurrentSQL, shown};
    // Unchecking the box below runs optDBFile_Click, which writes the mode to the settings file
    // unless this is set; a database that only stopped answering keeps the stored mode.
    m_keepStoredMode = notAnswered;
    if (listError) {
        queryListFailed(listError);
    } else {
        setDatabaseMenu({MenuSelect, MenuImport, MenuUtilities}, false);
        cmdLyric->setEnabled(false);
        setDatabaseMenu({MenuQueries, MenuPreview, MenuPrint, MenuClose}, false);
        optDBFile->setChecked(false);
        optDBFile->setEnabled(false);
        cmdImport->setEnabled(false);
        state.CurrentSQL.clear();
        state.DatabaseName.clear();
    }
    m_keepStoredMode = false;
    // A database that did not answer is awaited and reopened later; any other open failure is
    // reported, but a query-list failure has already reported itself.
    if (notAnswered)
        awaitDatabase(opening.name, opening.source, opening.shown);
    else if (!listError)
        reportOpenFailure(error, queryListWasEmpty);
}

// The tables and queries could not be listed: the database counts as closed.
void frmDataGrid::queryListFailed(const DbError &error)
{
    // A disk that does not answer gets no message box here; it is handled by awaiting the
    // database.
    if (error.number != DbError::NotAnswered)
        MessageBoxes::instance().show(message(1134) + QLatin1Char('\r') +
                                          QString::number(error.number) + QLatin1Char(' ') +
                                          error.description,
                                      QString());
    library().CurrentSQL.clear();
    library().DatabaseName.clear();
    optDBFile->setChecked(false);
    optDBFile->setEnabled(false);
}

void frmDataGrid::reportOpenFailure(const DbError &error, bool queryListWasEmpty)
{
    auto &boxes = MessageBoxes::instance();
    const QString cr = QStringLiteral("\r");
    // A missing field on a first open offers to upgrade the song table instead of only reporting
    // the error.
    if (error.number == DbError::MissingField && queryListWasEmpty) {
        const auto answer = boxes.show(message(1130) + cr + message(1131), QString(),
                                       MessageBoxes::Exclamation, MessageBoxes::OkCancel, true);
        // Cancelling, or having no connection to upgrade, ends without a message.
        if (answer != MessageBoxes::AnswerOk || !m_data1.database())
            return;
        // The database is not reopened after the upgrade; the upgrade's own error is shown if it
        // fails.
        if (DbError e = m_data1.database()->UpgradeSongTable()) {
            boxes.show(message(1134) + cr + QString::number(e.number) + QLatin1Char(' ') +
                           e.description,
                       QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
            return;
        }
        boxes.show(message(1132) + cr + message(1133), QString(), MessageBoxes::Information,
                   MessageBoxes::Ok, true);
        return;
    }
    boxes.show(message(1134) + cr + QString::number(error.number) + QLatin1Char(' ') +
                   error.description,
               QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
    // Status panel 3 holds the database line; after a failure it shows message 1135.
    setPanel(3, message(1135));
}

void frmDataGrid::cmdRefresh_Click()
{
    // Reopens the same name and record source, which also reloads the query list.
    OpenRecordSource();
}

void frmDataGrid::lstQuery_Click()
{
    m_queries->lstQuery_Click();
}

void frmDataGrid::SelectQueryByKey(QChar key)
{
    m_queries->SelectQueryByKey(key);
}

void frmDataGrid::FindInColumn(const QString &defaultText)
{
    m_finder->FindInColumn(defaultText);
}

void frmDataGrid::FindNext()
{
    m_finder->FindNext();
}

// While the rows of a large result are still being counted the count is left out; it is
// written when the model has counted them all.
void frmDataGrid::RifaiCaptionDB()
{
    // When count() returns true, the model's current row count is used instead; a negative count
    // means rows are still being counted.
    qint64 count = 0;
    if (m_data1.count(count))
        count = m_data1.model().rowCount();
    m_captionAwaitsCount = count < 0;
    // The new caption replaces any not-answering notice on the panel.
    m_outageNoticed = false;
    const QString source = m_data1.recordSource();
    // Only the part from the first '[' is shown: for a source "SELECT * FROM [Songs]" the caption
    // shows "[Songs]"; a source without '[' is shown whole.
    const qsizetype bracket = source.indexOf(QLatin1Char('['));
    const QString shown = bracket < 0 ? source : source.mid(bracket);
    setPanel(3, (count < 0 ? QString() : QString::number(count)) + message(1143) + shown +
                    message(1145) + m_data1.databaseName());
    AssestaLarghezza();
}

void frmDataGrid::AssestaLarghezza()
{
    SetGridColumnWidths();
}

void frmDataGrid::SetGridColumnWidths()
{
    const int gridWidth = twips(grdDataGrid->width());
    // Columns past SongFieldCount keep their widths.
    const int columns = std::min(grdDataGrid->model()->columnCount(), SongFieldCount);
    for (int c = 0; c < columns; ++c)
        grdDataGrid->setColumnWidth(
            c, std::max(px(GridColumnWidth(c, gridWidth)), cellWidth(GridColumnWidestValue(c))));
}

int frmDataGrid::cellWidth(const QString &text) const
{
    // An empty value needs no width, so the layout width decides.
    if (text.isEmpty())
        return 0;
    // Adds the focus-frame margin plus one pixel on each side, and a pixel for the grid line when
    // lines are drawn.
    const int margin =
        grdDataGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdDataGrid) + 1;
    return grdDataGrid->fontMetrics().horizontalAdvance(text) + 2 * margin +
           (grdDataGrid->showGrid() ? 1 : 0);
}

// ---- playing and sorting ----

void frmDataGrid::grdDataGrid_DblClick()
{
    const QModelIndex current = grdDataGrid->currentIndex();
    if (!current.isValid())
        return;
    // The song is read from the model row under the current index.
    const RowSong row = songFromRow(m_data1.model(), current.row());
    SongRequest song = row;
    // A source without a file column plays nothing, like a row whose file has gone.
    if (!row.hasFileColumn)
        song.file.clear();
    playSongOrReportMissing(song);
}

void frmDataGrid::onHeaderClicked(int column)
{
    const QString name = m_data1.model().columnName(column);
    // A column without a name cannot be sorted by.
    if (name.isEmpty())
        return;
    // SortDescending was set by the mouse press in eventFilter and applies to this one click only.
    m_pendingSort = {name, SortDescending};
    // Example: a Shift-click on Title gives "[Title] desc", a plain click gives "[Title]".
    PendingSortOrder = QLatin1Char('[') + name + QLatin1Char(']');
    if (SortDescending) {
        PendingSortOrder += QStringLiteral(" desc");
        SortDescending = false;
    }
    SortRecords();
    // Cleared so that a later SortRecords call not started from the header asks for a column.
    PendingSortOrder.clear();
    AssestaLarghezza();
}

void frmDataGrid::SortRecords()
{
    LibraryDialogs::SortChoice sort = m_pendingSort;
    QString expression = PendingSortOrder;
    // A pending order from a header click skips the dialog.
    if (expression.isEmpty()) {
        // Only a column of the current result can be chosen; no free expression reaches SQL.
        QStringList columns;
        for (int c = 0; c < m_data1.model().columnCount(); ++c)
            columns << m_data1.model().columnName(c);
        const auto chosen = m_dialogs->chooseSortColumn(
            message(1111), message(MessageNumber::SortDescending), columns);
        // A cancelled choice leaves the sort as it was.
        if (!chosen)
            return;
        sort = *chosen;
        expression = QLatin1Char('[') + sort.column + QLatin1Char(']') +
                     (sort.descending ? QStringLiteral(" desc") : QString());
    }
    DbError error;
    {
        BusyCursor busy;
        error = m_data1.sort(sort.column, sort.descending);
    }
    // A disk that does not answer gets the outage notice rather than an error box.
    if (error.number == DbError::NotAnswered) {
        tellNotAnswering(error);
        return;
    }
    if (error) {
        showDatabaseError(error);
        return;
    }
    // The order is stored only after the sort succeeded.
    library().SortOrder = expression;
    // A not-answering notice on the panel is replaced by the regular caption once the database
    // answers again.
    if (m_outageNoticed)
        RifaiCaptionDB();
    AssestaLarghezza();
}

void frmDataGrid::FilterSongs()
{
    // Filtering needs a loaded result; without one the user hears a beep and sees a message.
    if (!m_data1.model().isLoaded()) {
        Beeper::instance().beep();
        MessageBoxes::instance().show(message(1104), QString(), MessageBoxes::Exclamation);
        return;
    }
    const std::optional<QString> criterion =
        m_dialogs->inputText(message(1105), QString(), QString());
    // A cancelled or empty criterion leaves the result as it is.
    if (!criterion || criterion->isEmpty())
        return;
    DbError error;
    {
        BusyCursor busy;
        error = m_data1.filter(*criterion);
    }
    if (error.number == DbError::NotAnswered) {
        tellNotAnswering(error);
        return;
    }
    if (error) {
        showDatabaseError(error);
        return;
    }
    // As in SortRecords, a successful filter replaces an earlier not-answering notice.
    if (m_outageNoticed)
        RifaiCaptionDB();
    SetGridColumnWidths();
}

void frmDataGrid::onCurrentRowChanged()
{
    // While the grid is being edited, moving between rows leaves the song screen alone.
    if (chkUpd->isChecked())
        return;
    grdDataGrid->viewport()->update();
    ShowSongScreen();
}

void frmDataGrid::onGridContextMenu(const QPoint &pos)
{
    // The frame's data popup is shared, so its items are shown and hidden by index for the grid
    // before it opens.
    for (int hidden : {11, 40, 30, 31, 32, 29, 25, 27}) {
        if (QAction *item = mainMenuItem("mnupData", hidden))
            item->setVisible(false);
    }
    for (int shown : {1, 2, 4, 6, 39}) {
        if (QAction *item = mainMenuItem("mnupData", shown))
            item->setVisible(true);
    }
    for (int enabled : {PopDelete, PopCopyTo, PopInfo})
        setPopupItemEnabled(enabled, true);
    MainFrame *frame = neighbours().frame;
    QMenu *popup = frame ? frame->menuNamed(QStringLiteral("PopData")) : nullptr;
    if (!popup)
        return;
    // Play is the popup's default item.
    popup->setDefaultAction(mainMenuItem("mnupData", PopPlay));
    popup->popup(grdDataGrid->viewport()->mapToGlobal(pos));
}

void frmDataGrid::SelectListItem(int n)
{
    // Saved and restored rather than cleared, so a call made while a list click is handled leaves
    // that state as it was.
    const bool keptBusy = ListClickBusy;
    ListClickBusy = true;
    // n counts from 1; an n past the list finds no item.
    QTreeWidgetItem *target = ListView1->topLevelItem(n - 1);
    QTreeWidgetItem *before = ListView1->currentItem();
    if (target) {
        ListView1->setCurrentItem(target);
        target->setSelected(true);
    }
    // The item selected before is deselected; the one chosen again stays selected.
    if (before && before != target)
        before->setSelected(false);
    ListClickBusy = keptBusy;
    if (target)
        ListView1->scrollToItem(target);
}

// ---- databases ----

LibraryDialogs::FileRequest frmDataGrid::databaseFileRequest(int titleMessage) const
{
    const QString current = library().DatabaseName;
    // The chooser starts in the open database's folder, or in the home folder when none is open.
    const QString folder = current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath();
    return {message(titleMessage), folder, databaseFilter(), DatabaseSuffix};
}

namespace {

bool hasDatabaseExtension(const QString &file)
{
    // The test ignores case, so "SONGS.ZDB" is accepted.
    return file.endsWith(QStringLiteral(".zdb"), Qt::CaseInsensitive);
}

void refuseExtension()
{
    MessageBoxes::instance().show(GetMessageText(1138), QString(), MessageBoxes::Exclamation,
                                  MessageBoxes::Ok, true);
}

} // namespace

void frmDataGrid::DB_Open()
{
    const QString file = m_dialogs->openFile(databaseFileRequest(1141));
    // An empty name means the chooser was cancelled.
    if (file.isEmpty())
        return;
    if (!hasDatabaseExtension(file)) {
        refuseExtension();
        return;
    }
    afterDatabaseChosen(file);
}

void frmDataGrid::DB_New()
{
    const QString file = m_dialogs->saveFile(databaseFileRequest(1137));
    if (file.isEmpty())
        return;
    if (!hasDatabaseExtension(file)) {
        refuseExtension();
        return;
    }
    const QString templ = AppFolder::findFile(AppFolder::path(), QStringLiteral("Database.new"));
    // A missing or empty template refuses to create the database.
    if (DatabaseFile::templateLength(templ) == 0) {
        MessageBoxes::instance().show(message(1139), QString(), MessageBoxes::Critical);
        return;
    }
    // The new database is made from the template by DatabaseFile::create, and its error is shown
    // when that fails.
    if (DbError e = m_databaseFile->create(templ, file)) {
        MessageBoxes::instance().show(message(689) + QString::number(e.number) +
                                          QStringLiteral(" - ") + e.description,
                                      QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        return;
    }
    afterDatabaseChosen(file);
}

void frmDataGrid::afterDatabaseChosen(const QString &file)
{
    m_awaited.reset(); // the host's choice comes first
    auto &state = library();
    state.DatabaseName = file;
    state.CurrentSQL = DefaultRecordSource();
    OpenRecordSource();
    // An open that failed or was deferred stores nothing and leaves the view as it is.
    if (state.DatabaseName.isEmpty() || state.CurrentSQL.isEmpty())
        return;
    IniFile ini = settingsFile();
    noticeUnlessWritten(DatabaseSettings(ini).writeDatabase(state.DatabaseName, state.CurrentSQL),
                        ini);
    optDBFile->setEnabled(true);
    // Checking the box switches to the database view through optDBFile_Click.
    optDBFile->setChecked(true);
}

void frmDataGrid::DB_Close()
{
    // Closing by hand also drops any database still awaited.
    m_awaited.reset();
    closeDatabase(true);
}

void frmDataGrid::closeDatabase(bool forget)
{
    auto &state = library();
    m_data1.close();
    state.DatabaseName.clear();
    state.CurrentSQL.clear();
    // Only a closing the user asked for clears the database in the settings file.
    if (forget) {
        IniFile ini = settingsFile();
        noticeUnlessWritten(DatabaseSettings(ini).writeDatabase(QString(), QString()), ini);
    }
    setDatabaseMenu(
        {MenuSelect, MenuImport, MenuUtilities, MenuQueries, MenuPreview, MenuPrint, MenuClose},
        false);
    cmdLyric->setVisible(false);
    // With forget false, the stored mode survives the unchecking, so a later start reopens the
    // database in the same view.
    m_keepStoredMode = !forget;
    optDBFile->setChecked(false);
    m_keepStoredMode = false;
    optDBFile->setEnabled(false);
    cmdImport->setVisible(false);
    setPanel(3, QString()); // the database line names no closed database
    // No notice about the closed database stays pending.
    m_outageNoticed = false;
}

// ---- a database whose disk stopped answering ----

void frmDataGrid::tellNotAnswering(const DbError &error)
{
    setPanel(3, message(MessageNumber::DatabaseNotAnswering).arg(error.file));
    // Lets the next successful sort or filter rewrite the caption over this notice.
    m_outageNoticed = true;
    // DatabaseOutage watches the file and reports through answered or givenUp.
    m_outage->met(error.file);
}

void frmDataGrid::awaitDatabase(const QString &name, const QString &source, bool shown)
{
    // Remembers the name, source and view to reopen when the disk answers.
    m_awaited = AwaitedDatabase{name, source, shown};
    setPanel(3, message(MessageNumber::DatabaseOpensWhenAnswered).arg(name));
    m_outage->met(name);
}

void frmDataGrid::onDatabaseAnswered(const QString &path)
{
    // Answers for any other path, or when nothing is awaited, are ignored.
    if (!m_awaited || m_awaited->name != path)
        return;
    // Cleared before reopening, so a failure inside OpenRecordSource can set a new wait.
    const AwaitedDatabase awaited = *std::exchange(m_awaited, std::nullopt);
    // A database opened in the meantime is kept.
    if (databaseOpen())
        return;
    auto &state = library();
    state.DatabaseName = awaited.name;
    state.CurrentSQL = awaited.source;
    OpenRecordSource();
    // The database view comes back only if it was showing when the open was deferred.
    if (databaseOpen() && awaited.shown)
        optDBFile->setChecked(true);
}

void frmDataGrid::onDatabaseGivenUp(const QString &path)
{
    const bool awaited = m_awaited && m_awaited->name == path;
    // A path that is neither awaited nor the open database is ignored.
    if (!awaited && library().DatabaseName != path)
        return;
    // Not under a query that runs or a dialog that is open: either may still use the database.
    if (m_data1.running() || QApplication::activeModalWidget()) {
        // Tried again every 100 ms until no query runs and no modal dialog is open.
        QTimer::singleShot(100, this, [this, path] { onDatabaseGivenUp(path); });
        return;
    }
    auto &boxes = MessageBoxes::instance();
    if (awaited) {
        m_awaited.reset();
        m_data1.close(); // a connection a failed refresh kept
        setPanel(3, QString());
        boxes.show(message(MessageNumber::DatabaseNotOpenedUnanswered).arg(path), QString(),
                   MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        return;
    }
    // The settings are kept, so the next start tries this database again.
    closeDatabase(false);
    boxes.show(message(MessageNumber::DatabaseClosedUnanswered).arg(path), QString(),
               MessageBoxes::Exclamation, MessageBoxes::Ok, true);
}

void frmDataGrid::InitPrenGrid()
{
    m_bookingQueue->InitPrenGrid();
}

// ---- keys and mouse ----

bool frmDataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // With key preview off, key events pass untouched, but mouse and focus events are still
    // handled below.
    if (!m_keyPreview &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride))
        return QWidget::eventFilter(watched, event);
    // The tree's drag handling and the file list's events are handled first and may consume the
    // event.
    if (watched == tvwDirTree->viewport() && treeDragEvent(event))
        return true;
    if (watched == ListView1->viewport() && fileListEvent(event))
        return true;
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        const auto box = std::find(chkEst.begin() + 1, chkEst.end(), watched);
        // The search skips the null placeholder; a right click on extension box i calls
        // chkEst_MouseDown(i).
        if (chkEst.size() > 1 && box != chkEst.end()) {
            chkEst_MouseDown(int(box - chkEst.begin()));
            return true;
        }
    }
    // While a name is being edited, Delete belongs to the editor.
    if (event->type() == QEvent::KeyPress && !LabelEditing &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        if (watched == ListView1) {
            mnupData_Click(PopDelete);
            return true;
        }
        if (watched == tvwDirTree) {
            DeleteFolder();
            return true;
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The Shift state of the latest mouse action on the grid; recorded at the press,
        // before the header click it causes is handled.
        if (watched == grdDataGrid->horizontalHeader()->viewport() ||
            watched == grdDataGrid->viewport()) {
            const auto mods = static_cast<QMouseEvent *>(event)->modifiers();
            // Any of Shift, Ctrl or Alt makes the next header sort descending.
            SortDescending =
                bool(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        }
        break;
    case QEvent::FocusIn:
        // Records where the focus is, for handleKeyPress's state.
        if (watched == grdPren)
            QueueHasFocus = true;
        break;
    case QEvent::FocusOut:
        if (watched == grdPren)
            QueueHasFocus = false;
        break;
    case QEvent::ShortcutOverride: {
        // A key this window acts on is delivered to it, not to a menu shortcut of the frame.
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only keys mapKeyDown consumes are claimed; letters handled by handleKeyPress are not
        // claimed here.
        if (widget && (widget == this || isAncestorOf(widget)) &&
            mapKeyDown(static_cast<QKeyEvent *>(event)).consumed)
            event->accept();
        break;
    }
    case QEvent::MouseMove:
        // The grid's tooltip follows the column under the mouse's x.
        if (watched == grdDataGrid->viewport())
            setGridToolTip(static_cast<QMouseEvent *>(event)->position().toPoint().x());
        break;
    case QEvent::KeyPress: {
        // A key that no control took travels up to the parents and comes by again; it is
        // acted on at most once, because an acted-on key stops there.
        auto *widget = qobject_cast<QWidget *>(watched);
        // The filter sees the whole application, so only events of this window and its children
        // are handled.
        if (!widget || !(widget == this || isAncestorOf(widget)))
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        // Delete removes rows only while grid editing is on and rows are selected.
        if (watched == grdDataGrid && key->key() == Qt::Key_Delete && chkUpd->isChecked() &&
            grdDataGrid->selectionModel()->hasSelection()) {
            deleteSelectedRows();
            return true;
        }
        // Key-down actions are tried first; character shortcuts are tried only when none applied.
        if (handleKeyDown(key) || handleKeyPress(key))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

LibraryKeyResult frmDataGrid::mapKeyDown(const QKeyEvent *event) const
{
    // The mapping depends only on the key, its modifiers and this state.
    LibraryKeyState state;
    state.labelEditing = LabelEditing;
    state.databaseOpen = databaseOpen();
    state.databaseMode = databaseMode();
    state.fileListEmpty = ListView1->topLevelItemCount() == 0;
    return mapLibraryKeyDown(event->key(), event->modifiers(), state);
}

bool frmDataGrid::handleKeyDown(QKeyEvent *event)
{
    const LibraryKeyResult r = mapKeyDown(event);
    // Ends label editing without consuming the key, so the key still reaches the editor.
    if (r.action == LibraryKeyAction::EndLabelEdit) {
        LabelEditing = false;
        return false;
    }
    if (!r.consumed)
        return false;
    runKeyAction(int(r.action), r.character);
    return true;
}

void frmDataGrid::runKeyAction(int action, QChar character)
{
    switch (LibraryKeyAction(action)) {
    case LibraryKeyAction::SongInfo: {
        // The info popup's items follow the view: the database items in the database view, Move To
        // in the folder view.
        const bool database = databaseMode();
        for (int item : {1, 2, 4, 6})
            setPopupItemEnabled(item, database);
        setPopupItemEnabled(PopMoveTo, !database);
        mnupData_Click(PopInfo);
        break;
    }
    case LibraryKeyAction::QuickTitleList:
        ShowSongList();
        break;
    case LibraryKeyAction::Find:
        mnupData_Click(PopFind);
        break;
    case LibraryKeyAction::QuickSelect:
        mnupData_Click(PopQuickSelect);
        break;
    case LibraryKeyAction::FindNext:
        FindNext();
        break;
    case LibraryKeyAction::FilterSongs:
        FilterSongs();
        break;
    case LibraryKeyAction::SelectQueryByKey:
        SelectQueryByKey(character);
        break;
    case LibraryKeyAction::FindInGridByInitial: {
        // The titles are searched in the Name column, wherever the source puts it.
        const SongTableModel &model = m_data1.model();
        if (!model.columns().has(SongField::Name))
            break;
        // Typing B searches for "B*" from the first row of the Name column.
        FindText = QString(character) + QLatin1Char('*');
        if (model.rowCount() > 0)
            grdDataGrid->setCurrentIndex(model.index(0, model.columns()[SongField::Name]));
        // Set only around this FindNext, restoring the normal search afterwards.
        QuietFind = true;
        FindNext();
        QuietFind = false;
        break;
    }
    case LibraryKeyAction::SelectFileByInitial: {
        // The first file whose name starts with the character, compared in upper case, is selected
        // by its 1-based index.
        for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
            if (ListView1->topLevelItem(i)->text(0).left(1).toUpper() == QString(character)) {
                SelectListItem(i + 1);
                return;
            }
        }
        // When no file matches, the user hears a beep and the current file is selected again.
        Beeper::instance().beep();
        if (QTreeWidgetItem *current = ListView1->currentItem())
            SelectListItem(ListView1->indexOfTopLevelItem(current) + 1);
        break;
    }
    default:
        break;
    }
}

bool frmDataGrid::handleKeyPress(QKeyEvent *event)
{
    const QString text = event->text();
    // Only a key that types exactly one character can be a shortcut.
    if (text.size() != 1)
        return false;
    LibraryCharState state;
    state.labelEditing = LabelEditing;
    state.gridEditing = chkUpd->isChecked();
    state.queueHasFocus = QueueHasFocus;
    const QString &shortCuts = m_display.ShortCuts;
    // mapLibraryKeyPress decides from the character, the shortcut string and the editing and focus
    // state.
    if (mapLibraryKeyPress(text[0], shortCuts, state) != LibraryCharAction::ExecuteShortcut)
        return false;
    // The letter goes as typed: upper and lower case are the two directions of some commands
    // (volume, key), and only the upper-case next-song letter waits for a fade to end.
    int code = text[0].unicode();
    // The key counts as handled even when no shortcut callback is set.
    if (ExecuteShortcut)
        ExecuteShortcut(code);
    return true;
}
