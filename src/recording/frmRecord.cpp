#include "recording/frmRecord.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/arrange/ArrangeWindows.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PermanentSubWindow.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/ShortcutKeyFilter.h"
#include "lyrics/surface/KaraokeColors.h"
#include "platform/ui/FittedCaption.h"
#include "platform/ui/PanelFont.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WrappingLabel.h"
#include "recording/VidCap.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>

namespace {

// Window layout in pixels: one column of rows, narrow enough for the mixer's width above it.
// The four boxes one to a row; "Play Sync", Rec and Stop; Save, Photo and Options. A window too
// narrow for the captions of those two rows has more rows (buttonRows).
constexpr int WindowWidth = 236;
constexpr int Margin = 4, BoxHeight = 20, ButtonHeight = 24, RowGap = 4;
constexpr int ButtonsTop = Margin + 4 * BoxHeight + RowGap;
constexpr int StatusHeight = 30; // two lines at least; a longer status makes the window taller
constexpr int NoteHeight = 112;  // the eight lines of the preview's settings text
constexpr int CaptureLeft = Margin, CaptureWidth = 160, CaptureHeight = 120;
// The window at its design width, without the preview: two rows of buttons.
constexpr int CompactHeight = ButtonsTop + 2 * (ButtonHeight + RowGap) + StatusHeight + Margin;

// A control of `parent` named as the code names it; the layout places it.
template <class Control> Control *makeControl(QWidget *parent, const char *name)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// The width a control of the button rows needs for its caption: a box its own, a button its
// caption's with the style's margins.
int neededWidth(QWidget *control)
{
    if (auto *button = qobject_cast<QPushButton *>(control))
        return FittedCaption::neededWidth(*button, button->text());
    return control->sizeHint().width();
}

int neededWidth(const QList<QWidget *> &row)
{
    int width = int(row.size() - 1) * RowGap;
    for (QWidget *control : row)
        width += neededWidth(control);
    return width;
}

// Places `row` side by side from `left` to `right`: a box at the width it needs, the buttons
// sharing the rest, equally where each caption fits its share, else each with the width its
// caption needs and an equal part of what is left.
void placeRow(const QList<QWidget *> &row, int left, int right, int top)
{
    QList<QWidget *> buttons;
    int x = left;
    for (QWidget *control : row) {
        if (qobject_cast<QPushButton *>(control)) {
            buttons << control;
            continue;
        }
        control->setGeometry(x, top, neededWidth(control), ButtonHeight);
        x += control->width() + RowGap;
    }
    if (buttons.isEmpty())
        return;
    const int room = right - x - int(buttons.size() - 1) * RowGap;
    const int share = room / int(buttons.size());
    const bool equal = std::all_of(buttons.cbegin(), buttons.cend(),
                                   [share](QWidget *b) { return neededWidth(b) <= share; });
    const int extra = std::max(0, room - neededWidth(buttons) + int(buttons.size() - 1) * RowGap) /
                      int(buttons.size());
    for (QWidget *button : buttons) {
        const int width = equal ? share : neededWidth(button) + extra;
        button->setGeometry(x, top, width, ButtonHeight);
        x += width + RowGap;
    }
}

} // namespace

frmRecord::frmRecord(Recorder &recorder, QWidget *parent) : QWidget(parent), m_recorder(recorder)
{
    setObjectName(QStringLiteral("frmRecord"));
    chkAudio = makeControl<QCheckBox>(this, "chkAudio");
    chkVideo = makeControl<QCheckBox>(this, "chkVideo");
    chkPreview = makeControl<QCheckBox>(this, "chkPreview");
    chkKarView = makeControl<QCheckBox>(this, "chkKarView");
    chkSync = makeControl<QCheckBox>(this, "chkSync");
    chkSync->setText(QStringLiteral("Play Sync"));
    cmdRec = makeControl<QPushButton>(this, "cmdRec");
    cmdStop = makeControl<QPushButton>(this, "cmdStop");
    cmdSave = makeControl<QPushButton>(this, "cmdSave");
    cmdPhoto = makeControl<QPushButton>(this, "cmdPhoto");
    cmdOptions = makeControl<QPushButton>(this, "cmdOptions");
    cmdPhoto->setToolTip(QStringLiteral("Click for instant Photo"));
    m_controls = {chkAudio, chkVideo, chkPreview, chkKarView, chkSync,
                  cmdRec,   cmdStop,  cmdSave,    cmdPhoto};
    lblStatus = makeControl<WrappingLabel>(this, "lblStatus");
    lblNote = makeControl<QLabel>(this, "lblNote");
    for (QLabel *label : {lblStatus, lblNote}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true); // a long status or settings line wraps instead of being cut
    }
    usePanelFont(*this); // as the mixer above it
    resize(WindowWidth, CompactHeight);

    for (std::size_t c = 0; c < Recorder::ControlCount; ++c)
        showControl(Control(c));
    showStatus();
    lblNote->setText(m_recorder.noteText());
    showPreview(m_recorder.previewShown());
    connectRecorder();
}

frmRecord::~frmRecord()
{
    if (neighbours().windows.frmRecord == &m_child)
        neighbours().windows.frmRecord = nullptr;
    showBusyCursor(false);
}

void frmRecord::connectRecorder()
{
    Recorder *r = &m_recorder;
    const std::pair<QCheckBox *, Control> boxes[] = {{chkAudio, Control::chkAudio},
                                                     {chkVideo, Control::chkVideo},
                                                     {chkPreview, Control::chkPreview},
                                                     {chkKarView, Control::chkKarView},
                                                     {chkSync, Control::chkSync}};
    for (const auto &[box, control] : boxes)
        connect(box, &QCheckBox::toggled, this,
                [r, control](bool ticked) { r->setTicked(control, ticked); });
    const std::pair<QPushButton *, void (Recorder::*)()> buttons[] = {
        {cmdRec, &Recorder::cmdRec_Click},
        {cmdStop, &Recorder::cmdStop_Click},
        {cmdSave, &Recorder::cmdSave_Click},
        {cmdPhoto, &Recorder::cmdPhoto_Click},
        {cmdOptions, &Recorder::cmdOptions_Click}};
    for (const auto &[button, click] : buttons)
        connect(button, &QPushButton::clicked, r, click);

    connect(r, &Recorder::controlChanged, this, &frmRecord::showControl);
    connect(r, &Recorder::statusChanged, this, &frmRecord::showStatus);
    connect(r, &Recorder::noteChanged, this, [this] { lblNote->setText(m_recorder.noteText()); });
    connect(r, &Recorder::previewChanged, this, [this](bool shown) {
        showPreview(shown);
        ArrangeWindows();
    });
    connect(r, &Recorder::busyChanged, this, &frmRecord::showBusyCursor);
    connect(r, &Recorder::writingFile, this, [this](bool writing) { setEnabled(!writing); });
    connect(r, &Recorder::windowLoading, this, &frmRecord::loadWindow);
    connect(r, &Recorder::loaded, this, &frmRecord::loadCaptions);
    connect(r, &Recorder::captureDeviceMade, this, &frmRecord::placeCaptureWindow);
}

void frmRecord::loadWindow()
{
    if (m_child.widget())
        return;
    MainFrame *frame = neighbours().frame;
    if (frame && frame->mdiArea()) {
        auto *sub = PermanentSubWindow::add(frame->mdiArea(), this, GetMessageText(1343),
                                            WindowWidth * double(TwipsPerPixel),
                                            (CompactHeight + 30) * double(TwipsPerPixel));
        // It closes only with the program, and not while a recording runs.
        sub->mayClose = [this] {
            if (coreState().ProgramClosing)
                return m_recorder.Form_QueryUnload();
            m_recorder.refusesClose(); // tells why during a capture; the window stays either way
            return false;
        };
        m_child.setWidget(sub);
    } else {
        m_child.setWidget(this);
    }
    ShortcutKeyFilter::install(this);
    neighbours().windows.frmRecord = &m_child;
}

void frmRecord::loadCaptions()
{
    setWindowTitle(GetMessageText(1343));
    // A box narrower than its caption shows the shorter form.
    const std::tuple<QAbstractButton *, int, int> boxes[] = {
        {chkAudio, 1348, MessageNumber::AudioBoxShort},
        {chkVideo, 1349, MessageNumber::VideoBoxShort},
        {chkPreview, 1351, MessageNumber::PreviewBoxShort},
        {chkKarView, 1353, MessageNumber::KaraokeViewBoxShort}};
    for (const auto &[box, message, shorter] : boxes)
        FittedCaption::set(*box, GetMessageText(message), GetMessageText(shorter));
    const std::pair<QAbstractButton *, int> captions[] = {
        {cmdRec, 1345}, {cmdStop, 1344}, {cmdSave, 1346}, {cmdPhoto, 1350}, {cmdOptions, 1347}};
    for (const auto &[control, message] : captions)
        control->setText(GetMessageText(message));
    fitHeight(); // the buttons' rows follow their captions' widths
}

// ---- what the recorder holds ----

void frmRecord::showControl(Control control)
{
    QWidget *widget = m_controls[std::size_t(control)];
    widget->setEnabled(m_recorder.isEnabled(control));
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        // The recorder has run the box's handler already.
        const QSignalBlocker quiet(box);
        box->setChecked(m_recorder.isTicked(control));
    }
}

void frmRecord::showStatus()
{
    lblStatus->setText(m_recorder.statusText());
    QPalette palette = lblStatus->palette();
    palette.setColor(QPalette::WindowText, colorFromWin(QBColor(m_recorder.statusColour())));
    lblStatus->setPalette(palette);
    fitHeight();          // the window grows to show all of the status
    lblStatus->repaint(); // shown at once: a long step may follow
}

int frmRecord::statusHeight() const
{
    return std::max(StatusHeight, lblStatus->heightForWidth(width() - 2 * Margin));
}

int frmRecord::windowHeight() const
{
    if (m_recorder.previewShown())
        return previewStatusTop() + statusHeight() + NoteHeight + Margin;
    return controlsBottom() + statusHeight() + Margin;
}

int frmRecord::controlsBottom() const
{
    return ButtonsTop + int(buttonRows().size()) * (ButtonHeight + RowGap);
}

// With the preview the picture sits below the controls, the status and the settings below it;
// without, the window ends below the status and the capture window lies out of sight.
int frmRecord::previewStatusTop() const
{
    return controlsBottom() + CaptureHeight + Margin;
}

int frmRecord::captureTop() const
{
    return m_recorder.previewShown() ? controlsBottom() : windowHeight();
}

void frmRecord::placeCaptureWindow(VidCap &device)
{
    device.setParent(this);
    device.setLeft(CaptureLeft);
    device.setTop(captureTop());
    device.setWidth(CaptureWidth);
    device.setHeight(CaptureHeight);
}

void frmRecord::showPreview(bool shown)
{
    if (VidCap *device = m_recorder.recordingState()->CaptureDevice)
        device->setTop(captureTop());
    lblNote->setVisible(shown);
    layoutControls();
    setWindowHeight(windowHeight());
}

void frmRecord::showBusyCursor(bool busy)
{
    if (busy == m_busyCursor)
        return;
    m_busyCursor = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

// ---- layout ----

QList<QList<QWidget *>> frmRecord::buttonRows() const
{
    const int room = width() - 2 * Margin;
    const QList<QList<QWidget *>> design = {{chkSync, cmdRec, cmdStop},
                                            {cmdSave, cmdPhoto, cmdOptions}};
    if (neededWidth(design[0]) <= room && neededWidth(design[1]) <= room)
        return design;
    QList<QList<QWidget *>> rows(1);
    for (QWidget *control : design[0] + design[1]) {
        if (!rows.last().isEmpty() && neededWidth(rows.last() + QList{control}) > room)
            rows.append(QList<QWidget *>());
        rows.last() << control;
    }
    return rows;
}

void frmRecord::layoutControls()
{
    const int right = width() - Margin;
    int top = Margin;
    for (QCheckBox *box : {chkAudio, chkVideo, chkPreview, chkKarView}) {
        box->setGeometry(Margin, top, right - Margin, BoxHeight);
        top += BoxHeight;
    }
    top = ButtonsTop;
    for (const QList<QWidget *> &row : buttonRows()) {
        placeRow(row, Margin, right, top);
        top += ButtonHeight + RowGap;
    }
    const int labelWidth = right - Margin;
    const int status = statusHeight();
    if (m_recorder.previewShown()) {
        lblStatus->setGeometry(Margin, previewStatusTop(), labelWidth, status);
        lblNote->setGeometry(Margin, previewStatusTop() + status, labelWidth, NoteHeight);
    } else {
        lblStatus->setGeometry(Margin, controlsBottom(), labelWidth, status);
    }
}

void frmRecord::setWindowHeight(int pixels)
{
    QWidget *sub = m_child.widget();
    const int frame = sub && sub != this ? sub->height() - height() : 0;
    setFixedHeight(pixels);
    if (frame == 0)
        return;
    // The sub-window takes the new limits now, not at its next layout pass, so that the
    // arrangement that follows reads the new height.
    if (QLayout *layout = sub->layout())
        layout->activate();
    sub->resize(sub->width(), pixels + frame);
}

void frmRecord::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width may need another row of buttons, or one less.
    if (event->size().width() != event->oldSize().width())
        fitHeight();
    else
        layoutControls();
}

void frmRecord::fitHeight()
{
    if (windowHeight() == height()) {
        layoutControls();
        return;
    }
    showPreview(m_recorder.previewShown());
    if (m_child.widget()) // the mixer above takes what the new height leaves
        ArrangeWindows();
}

void frmRecord::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_recorder.lookForCaptureDrivers();
}

// ---- window ----

void frmRecord::closeEvent(QCloseEvent *event)
{
    event->setAccepted(m_recorder.Form_QueryUnload());
}

void frmRecord::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    LibraryServices *library = neighbours().library;
    const int key = event->key();
    if (key == Qt::Key_F2 && mods == Qt::NoModifier) {
        if (library)
            library->ShowSongList();
        return;
    }
    if (mods == Qt::ControlModifier && !sharedState().library.DatabaseName.isEmpty()) {
        if (key == Qt::Key_S) {
            if (library)
                library->QuickSelect();
            return;
        }
        if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
            if (library)
                library->SelectQueryByKey(QChar(key));
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
