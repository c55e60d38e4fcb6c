/*
 * A dialog that builds its controls, reads the chosen options on GO! into a DatabaseCheck and runs
 * that walk to the end before CheckDatabase returns. The walk reports back through three
 * callbacks: status and progress text go to the status bar, pending events run through yield, and
 * new report rows or changed counters are drawn into the grid and labels. While run is in
 * progress, m_check points at the stack-held walk so BREAK and the progress bar can reach it. The
 * option frames stay disabled for the whole walk, and Form_Unload refuses to close while BREAK is
 * showing. Only a walk that ends as Finished sets the final progress and warns about files that
 * stayed in place.
 */
#include "dbtools/check/frmUtilities.h"

#include "core/ZelLocalize.h"
#include "dbtools/FlexGridFormat.h"
#include "dbtools/LibraryLink.h"
#include "dbtools/SongActionChoice.h"
#include "dbtools/check/DatabaseCheck.h"
#include "dbtools/check/ThrottledYield.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PanelFont.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column 0 is the leading unnamed column, so the six titled columns are numbered 1 to 6 as in
// ReportColumn; showChange writes cells by those numbers and reads each column's alignment back
// through FlexGridAlignment.
const QString ReportGridFormat = QStringLiteral(
    "^ |>    Prog |>    DB Id |>  W.Box |>  Meta |<     Song                                    "
    "                                               | Notes                     ");
// The window's starting size, turned into pixels in Form_Load.
constexpr int WidthTwips = 11500;
constexpr int HeightTwips = 7500;
// The fixed width of the progress bar at the right of the status bar.
constexpr int StatusPanelShortTwips = 1500;
// Starts at 1 because grid column 0 is the unnamed leading column; showChange loops from Number to
// Notes over these values.
enum ReportColumn { Number = 1, Id, WordBoxes, Meta, Song, Notes };

int pixels(int twips)
{
    // Integer division drops any remainder of twips.
    return twips / TwipsPerPixel;
}

} // namespace

frmUtilities::frmUtilities(LibraryLink &library, SongFileActions &files,
                           ImportRun::LyricReader reader, QWidget *parent)
    : BreakableDialog(parent), m_library(library), m_files(files), m_reader(std::move(reader))
{
    // Set before any walk can start; the yield callback in CheckDatabase calls whatever this holds
    // at that moment, so a function put here later takes effect.
    yield = ThrottledYield();
    buildControls();
}

frmUtilities::~frmUtilities() = default;

void frmUtilities::buildControls()
{
    usePanelFont(*this);
    auto *layout = new QVBoxLayout(this);
    auto *options = new QHBoxLayout;

    frmLyrica = new QGroupBox(this);
    auto *lyrica = new QGridLayout(frmLyrica);
    chkLyr = new QCheckBox(frmLyrica);
    chkWB = new QCheckBox(frmLyrica);
    chkLyr->setChecked(true);
    chkWB->setChecked(true);
    lyrica->addWidget(chkLyr, 0, 0);
    lyrica->addWidget(chkWB, 1, 0);
    frmAction = new SongActionChoice(SongActionChoice::SetCodes, QStringLiteral("K"), frmLyrica);
    // The first option of each choice starts selected.
    frmAction->options[0]->setChecked(true);
    lyrica->addWidget(frmAction, 2, 0);
    options->addWidget(frmLyrica);

    frmError =
        new SongActionChoice(SongActionChoice::DeleteAllWithBackup, QStringLiteral("E"), this);
    frmError->options[0]->setChecked(true);
    // The click handler turns the confirmation box on for the later options of this choice.
    connect(frmError, &SongActionChoice::optionClicked, this, &frmUtilities::optError_Click);
    chkError = new QCheckBox(frmError);
    chkError->setChecked(true);
    // The confirmation box goes in row 5 of the choice's own grid, spanning two columns under its
    // options.
    frmError->grid()->addWidget(chkError, 5, 0, 1, 2);
    options->addWidget(frmError);

    layout->addLayout(options);

    grdLyr = new QTableWidget(this);
    grdLyr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLyr->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLyr->verticalHeader()->hide();
    grdLyr->horizontalHeader()->setStretchLastSection(true); // the notes reach the right edge
    layout->addWidget(grdLyr, 1);

    // GO! and BREAK with the counters in a row under the report, in sight when the options
    // above are wider than a small screen.
    auto *buttons = new QHBoxLayout;
    cmdWB = new QPushButton(this);
    cmdBreak = new QPushButton(QStringLiteral("BREAK"), this);
    // BREAK is shown only while a walk runs; Form_Unload reads its visibility to decide whether
    // the window may close.
    cmdBreak->hide();
    lblLyr = new QLabel(this);
    lblError = new QLabel(this);
    buttons->addWidget(cmdWB);
    buttons->addWidget(cmdBreak);
    buttons->addWidget(lblLyr);
    buttons->addWidget(lblError);
    buttons->addStretch();
    layout->addLayout(buttons);

    sBarUtil = new QStatusBar(this);
    sBarUtil->setSizeGripEnabled(false);
    // Panel 1 takes the bar's width less panel 2's; a long path in it never widens the window.
    statusPanel = new QLabel(sBarUtil);
    statusPanel->setSizePolicy(QSizePolicy::Ignored, statusPanel->sizePolicy().verticalPolicy());
    progressPanel = new QLabel(sBarUtil);
    progress = new QProgressBar(sBarUtil);
    progress->setTextVisible(false);
    progress->setFixedWidth(pixels(StatusPanelShortTwips));
    sBarUtil->addWidget(statusPanel, 1);
    sBarUtil->addWidget(progressPanel);
    sBarUtil->addWidget(progress);
    layout->addWidget(sBarUtil);

    // Each control gets a fixed object name so it can be looked up by that name; nameParts does
    // the same for the option buttons and code fields inside each choice.
    const std::pair<QWidget *, const char *> names[] = {
        {frmLyrica, "frmLyrica"}, {chkLyr, "chkLyr"},     {chkWB, "chkWB"},
        {frmAction, "frmAction"}, {frmError, "frmError"}, {chkError, "chkError"},
        {cmdWB, "cmdWB"},         {cmdBreak, "cmdBreak"}, {lblLyr, "lblLyr"},
        {lblError, "lblError"},   {grdLyr, "grdLyr"},     {sBarUtil, "sBarUtil"}};
    for (const auto &[control, name] : names)
        control->setObjectName(QString::fromLatin1(name));
    frmAction->nameParts(QStringLiteral("optAction"), QStringLiteral("txtCodeLyr"));
    frmError->nameParts(QStringLiteral("optError"), QStringLiteral("txtError"));

    connect(cmdWB, &QPushButton::clicked, this, &frmUtilities::cmdWB_Click);
    connect(cmdBreak, &QPushButton::clicked, this, &frmUtilities::cmdBreak_Click);
}

void frmUtilities::CaricaCaptionEMenu()
{
    // All captions come from the message table, so the language can change without rebuilding the
    // controls.
    setWindowTitle(GetMessageText(925));
    frmLyrica->setTitle(GetMessageText(927));
    frmAction->setTitle(GetMessageText(926));
    chkLyr->setText(GetMessageText(930));
    chkWB->setText(GetMessageText(931));
    frmAction->setCaptions();
    frmError->setTitle(GetMessageText(1240));
    frmError->setCaptions();
    chkError->setText(GetMessageText(1247));
    cmdWB->setText(GetMessageText(932));
}

void frmUtilities::Form_Load()
{
    // Must run after construction: it sets the size, captions and default codes, the idle status
    // text and the empty report grid.
    resize(pixels(WidthTwips), pixels(HeightTwips));
    CaricaCaptionEMenu();
    frmAction->code->setText(QStringLiteral("K"));
    frmError->code->setText(QStringLiteral("E"));
    statusPanel->setText(GetMessageText(1020));
    ApplyFlexGridFormat(grdLyr, ReportGridFormat);
}

QString frmUtilities::statusText() const
{
    return statusPanel->text();
}

QString frmUtilities::progressText() const
{
    return progressPanel->text();
}

void frmUtilities::setFramesEnabled(bool enabled)
{
    frmLyrica->setEnabled(enabled);
    frmError->setEnabled(enabled);
}

void frmUtilities::cmdWB_Click()
{
    // Either choice can refuse the start by writing into the status panel; because of the
    // short-circuit, frmError is not asked when frmAction already refused.
    if (frmAction->refuseMissingCode(*statusPanel) || frmError->refuseMissingCode(*statusPanel))
        return;
    // The grid and counters are cleared before the walk so a second run starts from an empty
    // report.
    InitLyricGrid();
    cmdBreak->show();
    cmdWB->setEnabled(false);
    setFramesEnabled(false);
    // Returns only when the walk is over; events keep running inside it, which is why the frames
    // are disabled around the call.
    CheckDatabase();
    setFramesEnabled(true);
}

void frmUtilities::InitLyricGrid()
{
    lblLyr->clear();
    lblError->clear();
    ApplyFlexGridFormat(grdLyr, ReportGridFormat);
}

void frmUtilities::cmdBreak_Click()
{
    // m_check is null outside a walk, so a click then only resets the buttons; during a walk the
    // flag is read the next time the walk checks it.
    if (m_check)
        m_check->requestBreak();
    cmdBreak->hide();
    cmdWB->setEnabled(true);
}

void frmUtilities::optError_Click(int index)
{
    // Indexes 2 and above turn the confirmation box on; choosing a lower index leaves the box as
    // it was.
    if (index >= 2)
        chkError->setChecked(true);
}

void frmUtilities::showStatus(const QString &path, const QString &progressText)
{
    statusPanel->setText(path);
    progressPanel->setText(progressText);
    if (m_check) {
        // max(1, total) keeps the range non-empty when the source has no rows.
        progress->setRange(0, std::max(1, m_check->total()));
        progress->setValue(m_check->processed());
    }
}

void frmUtilities::showChange(const DatabaseCheck &check, int reportIndex)
{
    // Index -1 means a counter changed; each label is written only when its count is above zero,
    // so a label cleared by InitLyricGrid stays blank for zero.
    if (reportIndex < 0) {
        if (check.lyricSongs() > 0)
            lblLyr->setText(GetMessageText(1245) + QString::number(check.lyricSongs()));
        if (check.problemSongs() > 0)
            lblError->setText(GetMessageText(1246) + QString::number(check.problemSongs()));
        return;
    }
    const DatabaseCheck::ReportRow &row = check.report()[size_t(reportIndex)];
    // Grows the grid so row reportIndex exists; an update to an existing row only replaces its
    // items.
    if (grdLyr->rowCount() < reportIndex + 1)
        grdLyr->setRowCount(reportIndex + 1);
    const QString cells[] = {QString::number(row.number),
                             QString::number(row.id),
                             QString::number(row.wordBoxes),
                             QString::number(row.metaCount),
                             row.song,
                             row.notes};
    // cells is indexed from 0 while the columns start at Number, hence c - Number; setItem takes
    // ownership of each new item and deletes the one it replaces.
    for (int c = Number; c <= Notes; ++c) {
        auto *item = new QTableWidgetItem(cells[c - Number]);
        item->setTextAlignment(FlexGridAlignment(grdLyr, c) | Qt::AlignVCenter);
        grdLyr->setItem(reportIndex, c, item);
    }
    // Scrolls so the newest or changed row sits at the top of the view.
    grdLyr->scrollToItem(grdLyr->item(reportIndex, Number), QAbstractItemView::PositionAtTop);
}

void frmUtilities::CheckDatabase()
{
    // dataControl may give null; that is treated as Failed and no walk runs.
    RecordSource *source = m_library.dataControl();
    DatabaseCheck::Options options;
    options.countMeta = chkLyr->isChecked();
    options.countWordBoxes = chkWB->isChecked();
    // Lyric songs are tagged only when SetCodes is chosen; otherwise lyricCode stays empty and
    // they are left as they are.
    if (frmAction->chosen() == SongActionChoice::SetCodes)
        options.lyricCode = frmAction->code->text();
    // The chosen index is cast straight to ProblemAction, so the choice's options must follow that
    // enum's order.
    options.problemAction = DatabaseCheck::ProblemAction(frmError->chosen());
    options.problemCode = frmError->code->text();
    options.confirmProblems = chkError->isChecked();

    // The walk lives on this stack frame; its callbacks capture this and forward to the dialog's
    // methods.
    DatabaseCheck check(
        {m_reader, m_files,
         [this](const QString &path, const QString &text) { showStatus(path, text); },
         [this] { yield(); },
         [this](const DatabaseCheck &walk, int index) { showChange(walk, index); }});
    // Set only for the length of run, and cleared before check is destroyed, so no dangling
    // pointer is left for a later BREAK click or status update.
    m_check = &check;
    const DatabaseCheck::Outcome outcome =
        source ? check.run(*source, options) : DatabaseCheck::Outcome::Failed;
    m_check = nullptr;

    cmdBreak->hide();
    cmdWB->setEnabled(true);
    statusPanel->setText(GetMessageText(1020));
    // For BrokenOff and Failed the walk has already shown its error, so the final progress and the
    // file box are skipped.
    if (outcome != DatabaseCheck::Outcome::Finished)
        return;
    progressPanel->setText(check.progressText());
    progress->setRange(0, std::max(1, check.total()));
    // max(1, processed) shows a full bar even for an empty source: range 0 to 1 with value 1.
    progress->setValue(std::max(1, check.processed()));
    if (check.failedFiles() > 0) {
        MessageBoxes::Box box;
        // The box names the problem code so the songs whose files stayed can be found by it.
        box.text = QStringLiteral("Cannot delete or move %1 files!\r\nSet 'Codes' to '%2' !!")
                       .arg(check.failedFiles())
                       .arg(options.problemCode);
        box.icon = MessageBoxes::Exclamation;
        box.foreground = true;
        MessageBoxes::instance().show(box);
    }
}

bool frmUtilities::Form_Unload()
{
    // A visible BREAK means a walk is still running; the close is refused with a beep.
    if (!cmdBreak->isHidden()) {
        Beeper::instance().beep();
        return false;
    }
    // Reopens the library's record source before the close is allowed.
    m_library.OpenRecordSource();
    return true;
}
