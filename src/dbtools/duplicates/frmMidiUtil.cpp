/*
 * Dialog that runs the duplicate search and lets the user treat each group. Form_Load shows a
 * small window and starts timWB. Its timeout runs a DuplicateScan wired to the status panel, the
 * progress bar and m_break, then opens m_db and fills grdDop with the groups. Picking a group
 * loads its songs into the detail model and marks the row KeepRule proposes. GO treats one group,
 * Auto repeats GO for all groups, and ShortName deletes short-path rows. BREAK sets m_break, which
 * every long loop reads through yieldAndTest.
 */
#include "dbtools/duplicates/frmMidiUtil.h"

#include "core/ZelLocalize.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "dbtools/DbEngine.h"
#include "dbtools/DbErrorBox.h"
#include "dbtools/FlexGridFormat.h"
#include "dbtools/LibraryLink.h"
#include "dbtools/SongActionChoice.h"
#include "dbtools/duplicates/KeepRule.h"
#include "dbtools/duplicates/ShortNameRepair.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The group grid's five columns, in GroupColumn order, as ApplyFlexGridFormat takes them.
const QString GroupGridFormat =
    QStringLiteral(" Nr.  |<              Name                        |<      Author           "
                   "|>         Len |  CRC ");
// Heights in twips: the small window used while searching, the full window once groups are listed,
// and how far the window moves up at that point.
constexpr int LoadedHeightTwips = 1455;
constexpr int ListedHeightTwips = 7350;
constexpr int ListedRiseTwips = 3000;
// The status panel takes the window's width but for the progress bar's 1500 twips, as a share:
// a minimum would hold the window wider than a small screen.
constexpr int StatusPanelStretch = 11000 - 1500;
constexpr int ProgressStretch = 1500;
// The search starts from a single-shot timer after Form_Load returns, so the window shows before
// the scan runs.
constexpr int StartDelayMs = 250;
// Event passes before each group of the run over all groups, so that BREAK gets through.
constexpr int PassesPerGroup = 100;
enum GroupColumn { GroupNumber, GroupName, GroupAuthor, GroupLength, GroupCrc };

int pixels(int twips)
{
    // Integer division: fractions of a pixel are dropped.
    return twips / TwipsPerPixel;
}

} // namespace

frmMidiUtil::frmMidiUtil(LibraryLink &library, SongFileActions &files, ShortPathResolver &resolver,
                         QWidget *parent)
    : BreakableDialog(parent), m_library(library), m_files(files), m_resolver(resolver)
{
    // Each yield runs all pending events, BREAK's click among them; SearchDuplicates hands the
    // same yield to the scan.
    yield = [] { QApplication::processEvents(QEventLoop::AllEvents); };
    buildControls();
}

frmMidiUtil::~frmMidiUtil() = default;

void frmMidiUtil::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    // No size constraint, so the window keeps the sizes that Form_Load and SearchDuplicates set
    // rather than the layout's minimum.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    frmError = new SongActionChoice(SongActionChoice::DeleteAllWithBackup, QString(), this);
    connect(frmError, &SongActionChoice::optionClicked, this, &frmMidiUtil::optError_Click);
    const QList<QRadioButton *> &options = frmError->options;
    // Option 0 is None; the four after it map to action codes through actionCode.
    options[0]->setText(QStringLiteral("None"));
    options[1]->setText(QStringLiteral("Set Codes to:"));
    options[2]->setText(QStringLiteral("Delete from DB"));
    options[3]->setText(QStringLiteral("Delete All (DB and File)"));
    options[4]->setText(QStringLiteral("Delete All (DB and File) - Backup file"));
    QGridLayout *choices = frmError->grid();
    cmdGO = new QPushButton(frmError);
    cmdAuto = new QPushButton(frmError);
    cmdIO = new QPushButton(QStringLiteral("ShortName"), frmError);
    // GO, Auto and ShortName go into rows 2 to 4 of the option group's grid, with the warning
    // spanning both columns below them.
    choices->addWidget(cmdGO, 2, 1);
    choices->addWidget(cmdAuto, 3, 1);
    choices->addWidget(cmdIO, 4, 1);
    lblWarn = new QLabel(frmError);
    lblWarn->setWordWrap(true);
    choices->addWidget(lblWarn, 5, 0, 1, 2);
    layout->addWidget(frmError);

    lblDop = new QLabel(this);
    layout->addWidget(lblDop);
    grdDop = new QTableWidget(this);
    grdDop->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDop->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDop->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDop->verticalHeader()->hide();
    layout->addWidget(grdDop, 1);
    lblSpec = new QLabel(this);
    layout->addWidget(lblSpec);
    dbDop = new QTableView(this);
    dbDop->setModel(&detail);
    dbDop->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbDop->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbDop->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(dbDop, 1);

    auto *buttons = new QHBoxLayout;
    cmdPlay = new QPushButton(QStringLiteral("Play"), this);
    cmdStop = new QPushButton(QStringLiteral("Stop"), this);
    cmdBreak = new QPushButton(QStringLiteral("BREAK"), this);
    buttons->addWidget(cmdPlay);
    buttons->addWidget(cmdStop);
    buttons->addStretch();
    buttons->addWidget(cmdBreak);
    layout->addLayout(buttons);

    sBarUtil = new QStatusBar(this);
    sBarUtil->setSizeGripEnabled(false);
    statusPanel = new QLabel(sBarUtil);
    progress = new QProgressBar(sBarUtil);
    progress->setTextVisible(false);
    sBarUtil->addWidget(statusPanel, StatusPanelStretch);
    sBarUtil->addWidget(progress, ProgressStretch);
    layout->addWidget(sBarUtil);

    // All of these start hidden; SearchDuplicates shows the lists once groups exist, and BREAK
    // shows only while a run is going.
    for (QWidget *w : {static_cast<QWidget *>(frmError), static_cast<QWidget *>(lblDop),
                       static_cast<QWidget *>(grdDop), static_cast<QWidget *>(lblSpec),
                       static_cast<QWidget *>(dbDop), static_cast<QWidget *>(cmdBreak)})
        w->hide();
    cmdPlay->setEnabled(false);
    cmdGO->setEnabled(false);
    cmdAuto->setEnabled(false);

    timWB = new QTimer(this);
    timWB->setSingleShot(true);
    timWB->setInterval(StartDelayMs);
    connect(timWB, &QTimer::timeout, this, &frmMidiUtil::timWB_Timer);
    // Only a change of row loads a group; moving between cells of one row does nothing. Code that
    // sets the row itself blocks this signal and calls grdDop_Click directly.
    connect(grdDop, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow) {
        if (row != previousRow)
            grdDop_Click(); // grdDop_RowColChange
    });
    connect(cmdPlay, &QPushButton::clicked, this, &frmMidiUtil::cmdPlay_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmMidiUtil::cmdStop_Click);
    connect(cmdBreak, &QPushButton::clicked, this, &frmMidiUtil::cmdBreak_Click);
    connect(cmdGO, &QPushButton::clicked, this, &frmMidiUtil::cmdGO_Click);
    connect(cmdAuto, &QPushButton::clicked, this, &frmMidiUtil::cmdAuto_Click);
    connect(cmdIO, &QPushButton::clicked, this, &frmMidiUtil::DeleteShortNameDuplicates);
}

void frmMidiUtil::CaricaCaptionEMenu()
{
    setWindowTitle(QStringLiteral("Zelvio - ") + GetMessageText(1272));
    frmError->setTitle(GetMessageText(1267));
    lblDop->setText(GetMessageText(1270));
    lblSpec->setText(GetMessageText(1271));
    cmdAuto->setText(GetMessageText(1268));
    cmdGO->setText(GetMessageText(1269));
    lblWarn->setText(GetMessageText(1275));
    frmError->setCaptions();
}

void frmMidiUtil::Form_Load()
{
    // 11000 twips wide but only LoadedHeightTwips high while the search runs.
    resize(pixels(11000), pixels(LoadedHeightTwips));
    CaricaCaptionEMenu();
    setStatus(GetMessageText(1020));
    // Cleared before the search so that an earlier BREAK does not stop it.
    m_break = false;
    timWB->start();
}

void frmMidiUtil::timWB_Timer()
{
    timWB->stop();
    SetDuplicateGridHeader();
    cmdBreak->show();
    SearchDuplicates();
}

void frmMidiUtil::SetDuplicateGridHeader()
{
    // Signals are blocked so that reformatting the grid loads no group; the short-name count
    // starts over with the grid.
    const QSignalBlocker block(grdDop);
    ApplyFlexGridFormat(grdDop, GroupGridFormat);
    m_shortNameCount = 0;
}

void frmMidiUtil::setStatus(const QString &text)
{
    statusPanel->setText(text);
}

QString frmMidiUtil::statusText() const
{
    return statusPanel->text();
}

void frmMidiUtil::showProgress(qint64 value, qint64 maximum)
{
    // The range is at least 0..1, so an empty count still gives a valid bar.
    progress->setRange(0, int(std::max<qint64>(1, maximum)));
    progress->setValue(int(value));
}

bool frmMidiUtil::yieldAndTest()
{
    // Used by the loops over groups; the scan reads m_break through its own callback.
    yield();
    return m_break;
}

void frmMidiUtil::SearchDuplicates()
{
    // The scan opens its own database; m_db is opened only after a listed result, and the detail
    // model and the actions use it.
    DuplicateScan scan;
    scan.yield = [this] { yield(); };
    scan.breakRequested = [this] { return m_break; };
    scan.status = [this](const QString &text) { setStatus(text); };
    scan.progress = [this](qint64 value, qint64 maximum) { showProgress(value, maximum); };
    scan.clock = clock;
    const QString databasePath = sharedState().library.DatabaseName;
    const DuplicateScan::Outcome outcome = scan.run(databasePath);
    cmdBreak->hide();
    // Any outcome but Listed closes the dialog; the scan has already shown a box for errors and
    // for no groups.
    if (outcome != DuplicateScan::Outcome::Listed) {
        m_break = true;
        closeDialog();
        return;
    }
    DbError error;
    m_db = Database::OpenDatabase(databasePath, error);
    if (!m_db) {
        ShowDbError(error);
        closeDialog();
        return;
    }
    listGroups(scan.groups());
    setStatus(GetMessageText(1273));
    for (QWidget *w : {static_cast<QWidget *>(grdDop), static_cast<QWidget *>(lblDop),
                       static_cast<QWidget *>(lblSpec), static_cast<QWidget *>(frmError)})
        w->show();
    // The window grows to ListedHeightTwips and moves up by ListedRiseTwips, never above y 0.
    setGeometry(x(), std::max(0, y() - pixels(ListedRiseTwips)), width(),
                pixels(ListedHeightTwips));
    grdDop->setFocus();
    // Loads the first group and marks its proposed keep row straight away.
    selectGroupRow(0);
    cmdPlay->setEnabled(true);
}

void frmMidiUtil::listGroups(const std::vector<DuplicateGroup> &groups)
{
    const QSignalBlocker block(grdDop);
    // At least one row, so an empty list still leaves one blank row; group number k fills row k -
    // 1.
    grdDop->setRowCount(std::max(1, int(groups.size())));
    for (const DuplicateGroup &g : groups) {
        const QString cells[] = {QString::number(g.number), g.name, g.author,
                                 QString::number(g.length), QString::number(g.crc)};
        for (int c = 0; c < 5; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(FlexGridAlignment(grdDop, c) | Qt::AlignVCenter);
            grdDop->setItem(g.number - 1, c, item);
        }
    }
}

int frmMidiUtil::groupCount() const
{
    int count = 0;
    for (int r = 0; r < grdDop->rowCount(); ++r) {
        const QTableWidgetItem *length = grdDop->item(r, GroupLength);
        // Only rows with a nonzero length count, so the blank row of an empty grid adds nothing.
        count += length && length->text().toLongLong() != 0 ? 1 : 0;
    }
    return count;
}

// Makes `row` current and loads its group, whether or not it was current already.
void frmMidiUtil::selectGroupRow(int row)
{
    {
        // Blocked so that the row change does not load the group twice; grdDop_Click below loads
        // it exactly once, even when row was already current.
        const QSignalBlocker block(grdDop);
        grdDop->setCurrentCell(row, 0);
        if (QTableWidgetItem *item = grdDop->item(row, 0))
            grdDop->scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
    grdDop_Click();
}

void frmMidiUtil::grdDop_Click()
{
    // With no current row, row 0 is read.
    const int row = std::max(0, grdDop->currentRow());
    const auto number = [&](int column) {
        const QTableWidgetItem *item = grdDop->item(row, column);
        return item ? item->text().toLongLong() : 0;
    };
    const qint64 length = number(GroupLength);
    const qint64 crc = number(GroupCrc);
    // A blank row gives length and crc 0 and loads nothing, and so does a closed database.
    if ((length == 0 && crc == 0) || !m_db)
        return;
    detail.load(m_db->songs().connection(), length, crc);
    dbDop->setColumnWidth(DuplicateDetailModel::Name, pixels(2100));
    dbDop->setColumnWidth(DuplicateDetailModel::Author, pixels(1800));
    dbDop->setColumnWidth(DuplicateDetailModel::Param, pixels(660));
    dbDop->setColumnWidth(DuplicateDetailModel::MidiFile, pixels(4590));
    dbDop->show();
    // During Auto the status keeps the run's own text.
    if (!m_autoRunning)
        setStatus(GetMessageText(1273));
    SelectRowToKeep();
}

void frmMidiUtil::SelectRowToKeep()
{
    std::vector<KeepRow> rows;
    // Rows go to KeepRule in the model's order, which KeepRule takes as IDSongs order.
    for (int r = 0; r < detail.rowCount(); ++r)
        rows.push_back({detail.field(r, DuplicateDetailModel::Name),
                        detail.field(r, DuplicateDetailModel::Author)});
    const int keep = KeepRule(rows);
    // KeepRule returns -1 only for an empty group, which leaves the current index unchanged.
    if (keep >= 0)
        dbDop->setCurrentIndex(detail.index(keep, 0));
    // Yields on both sides of the repaint so that the marked keep row is drawn before a following
    // action.
    yield();
    dbDop->viewport()->update();
    yield();
}

int frmMidiUtil::currentDetailRow() const
{
    return dbDop->currentIndex().isValid() ? dbDop->currentIndex().row() : -1;
}

void frmMidiUtil::cmdPlay_Click()
{
    const int row = currentDetailRow();
    // Without a selected row or a player, nothing plays.
    if (row < 0 || !neighbours().player)
        return;
    SongRequest request;
    // The trimmed stored path is used as both file and title.
    request.file = detail.field(row, DuplicateDetailModel::MidiFile).toString().trimmed();
    request.title = request.file;
    neighbours().player->PlaySong(request);
}

void frmMidiUtil::cmdStop_Click()
{
    if (neighbours().player)
        neighbours().player->StopSong();
}

void frmMidiUtil::cmdBreak_Click()
{
    // Only sets the flag; the running loop sees it at its next yieldAndTest.
    m_break = true;
    cmdBreak->hide();
}

void frmMidiUtil::optError_Click(int index)
{
    // Index 0 is None, so GO and Auto stay disabled until a real action is chosen.
    cmdGO->setEnabled(index != 0);
    cmdAuto->setEnabled(index != 0);
}

// The options after Nothing stand in the order of the codes after DuplicateActions::None.
DuplicateActions::Code frmMidiUtil::actionCode() const
{
    return DuplicateActions::Code(frmError->chosen() - 1);
}

void frmMidiUtil::cmdGO_Click()
{
    // A refusal from the option group ends the click before anything changes.
    if (frmError->refuseMissingCode(*statusPanel))
        return;
    // Outside Auto, each click sets up, resets the tally and reports on its own; in Auto,
    // cmdAuto_Click does this once for the whole run.
    if (!m_autoRunning) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (neighbours().player)
            neighbours().player->InterrompiTutto();
        setEnabled(false);
        m_tally = {};
    }
    const bool done = ApplyActionToGroup();
    if (!m_autoRunning) {
        QApplication::restoreOverrideCursor();
        setEnabled(true);
        DuplicateActions::report(m_tally);
    }
    grdDop->setFocus();
    // A failed group stays listed and current.
    if (!done) {
        m_break = m_autoRunning; // a database error ends the run over all groups
        return;
    }
    removeTreatedGroup();
}

void frmMidiUtil::removeTreatedGroup()
{
    // With two rows or more, the current row is removed and the grid's new current row is loaded;
    // signals are blocked so the removal itself loads nothing.
    if (grdDop->rowCount() >= 2) {
        {
            const QSignalBlocker block(grdDop);
            grdDop->removeRow(std::max(0, grdDop->currentRow()));
        }
        grdDop_Click(); // the row that has become current
        return;
    }
    // The last group is gone: the grid returns to its bare header, and a running Auto is stopped
    // through m_break.
    SetDuplicateGridHeader();
    detail.clear();
    dbDop->hide();
    frmError->hide();
    cmdPlay->setEnabled(false);
    cmdStop->setEnabled(false);
    cmdAuto->setEnabled(false);
    setStatus(GetMessageText(1020));
    if (m_autoRunning)
        m_break = true;
}

bool frmMidiUtil::ApplyActionToGroup()
{
    const DuplicateActions::Code code = actionCode();
    // Nothing to do counts as done, so cmdGO_Click still removes the group.
    if (code == DuplicateActions::None || detail.rowCount() == 0 || !m_db)
        return true;
    // The current detail row is the kept song; with no current row, the first row is kept.
    const DuplicateSong kept = detail.song(std::max(0, currentDetailRow()));
    // staying starts with the kept file, and each row whose file was kept adds its path before the
    // next apply call.
    QStringList staying{kept.midiFile};
    DuplicateActions actions(*m_db, m_files);
    const QString codesText = frmError->code->text();
    for (int row = 0; row < detail.rowCount();) {
        const DuplicateSong song = detail.song(row);
        // The kept song is skipped, except for SetCodes, which treats the kept row as well.
        if (code != DuplicateActions::SetCodes && song.idSongs == kept.idSongs) {
            ++row;
            continue;
        }
        switch (actions.apply(code, codesText, song, kept.midiFile, staying, m_tally)) {
        case DuplicateActions::Result::Treated:
            // The treated row is dropped from the model, so row already points at the next song
            // and is not advanced.
            detail.dropRow(row);
            break;
        case DuplicateActions::Result::FileKept:
            staying << song.midiFile;
            ++row;
            break;
        case DuplicateActions::Result::NotFound:
            ++row;
            break;
        case DuplicateActions::Result::Failed:
            // A failure stops the group with its remaining rows still in the model, and
            // cmdGO_Click then keeps the group listed.
            return false;
        }
    }
    return true;
}

void frmMidiUtil::cmdAuto_Click()
{
    if (frmError->refuseMissingCode(*statusPanel))
        return;
    MessageBoxes::Box box;
    box.text = GetMessageText(1281);
    box.icon = MessageBoxes::Exclamation;
    box.buttons = MessageBoxes::YesNo;
    // The default answer is No, so pressing Enter alone does not start a run over every group.
    box.defaultButton = MessageBoxes::No;
    box.foreground = true;
    if (MessageBoxes::instance().show(box) != MessageBoxes::Yes)
        return;
    setStatus(GetMessageText(1276));
    m_autoRunning = true;
    frmError->hide();
    cmdAuto->setEnabled(false);
    cmdBreak->show();
    cmdBreak->raise();
    m_break = false;
    m_tally = {};
    // Runs until every group is treated or BREAK is pressed; events are handled only through its
    // yields.
    ApplyActionToAllGroups();
    m_autoRunning = false;
    cmdAuto->show();
    cmdAuto->setEnabled(true);
    frmError->show();
    cmdBreak->hide();
    DuplicateActions::report(m_tally);
    // dbDop is hidden only once the last group has been removed; with nothing left, the dialog
    // closes.
    if (dbDop->isHidden())
        closeDialog();
}

void frmMidiUtil::ApplyActionToAllGroups()
{
    m_shortNameCount = 0;
    // Counted once for the progress bar: treated groups leave the grid, so groups minus the
    // current count is the number done.
    const int groups = groupCount();
    for (;;) {
        // Always row 0: each treated group is removed, so the first row is always the next group.
        selectGroupRow(0);
        showProgress(groups - groupCount(), groups);
        // Many event passes before each group give BREAK time to arrive; m_break is cleared on the
        // way out so that later clicks start clear.
        for (int pass = 0; pass < PassesPerGroup; ++pass) {
            if (yieldAndTest()) {
                setStatus(GetMessageText(1273));
                m_break = false;
                return;
            }
        }
        // A blank first row means no groups remain.
        const QTableWidgetItem *length = grdDop->item(0, GroupLength);
        if (!length || length->text().toLongLong() == 0) {
            m_break = false;
            return;
        }
        // A failed group sets m_break, so the next pass ends the run.
        cmdGO_Click();
    }
}

void frmMidiUtil::DeleteShortNameDuplicates()
{
    if (!m_db)
        return;
    m_shortNameCount = 0;
    m_break = false;
    cmdBreak->show();
    DuplicateActions actions(*m_db, m_files);
    const int groups = groupCount();
    // Groups are walked by index and are not removed here; only rows of their detail model are
    // dropped.
    for (int group = 0; group < groups; ++group) {
        selectGroupRow(group);
        showProgress(group + 1, groups);
        if (yieldAndTest())
            break;
        QStringList paths;
        for (int r = 0; r < detail.rowCount(); ++r)
            paths << detail.song(r).midiFile;
        const std::vector<int> rows = ShortNameRows(paths, m_resolver);
        bool failed = false;
        // From the last row up, so that dropping a row keeps the others' indexes.
        for (auto it = rows.rbegin(); it != rows.rend() && !failed; ++it) {
            ++m_shortNameCount;
            const auto result = actions.apply(DuplicateActions::DeleteRow, QString(),
                                              detail.song(*it), QString(), {}, m_tally);
            if (result == DuplicateActions::Result::Treated)
                detail.dropRow(*it);
            // A failure ends this group's loop and then the walk over the groups.
            failed = result == DuplicateActions::Result::Failed;
            setStatus(QStringLiteral("ShortName deleted... %1").arg(m_shortNameCount));
        }
        if (failed)
            break;
    }
    // Loading the later groups wrote over the count; the count is what the host wants to see.
    if (m_shortNameCount > 0)
        setStatus(QStringLiteral("ShortName deleted... %1").arg(m_shortNameCount));
    cmdBreak->hide();
}

bool frmMidiUtil::Form_Unload()
{
    if (neighbours().player)
        neighbours().player->StopSong();
    // A visible BREAK means a run is still going, so the close is refused with a beep.
    if (!cmdBreak->isHidden()) {
        Beeper::instance().beep();
        return false;
    }
    // The dialog's own connection is dropped before the library reopens its record source.
    m_db.reset();
    m_library.OpenRecordSource();
    return true;
}

void frmMidiUtil::closeDialog()
{
    close();
}
