#include "recording/frmRecord.h"

#include "core/CoreState.h"
#include "core/ZelLocalize.h"
#include "core/arrange/ArrangeWindows.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PermanentSubWindow.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/ShortcutKeyFilter.h"
#include "lyrics/surface/KaraokeColors.h"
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
// The four boxes one to a row; "Play Sync", Rec and Stop; Save, Photo and Options.
constexpr int WindowWidth = 236;
constexpr int Margin = 4, BoxHeight = 20, ButtonHeight = 24, RowGap = 4;
constexpr int ButtonsTop = Margin + 4 * BoxHeight + RowGap;
constexpr int ControlsBottom = ButtonsTop + 2 * (ButtonHeight + RowGap);
constexpr int StatusHeight = 30; // two lines at least; a longer status makes the window taller
constexpr int NoteHeight = 112;  // the eight lines of the preview's settings text
constexpr int CaptureLeft = Margin, CaptureWidth = 160, CaptureHeight = 120;
// With the preview the picture sits below the controls, the status and the settings below it;
// without, the window ends below the status and the capture window lies out of sight.
constexpr int CaptureTopPreview = ControlsBottom;
constexpr int CompactHeight = ControlsBottom + StatusHeight + Margin;
constexpr int PreviewStatusTop = CaptureTopPreview + CaptureHeight + Margin;

// A control of `parent` named as the code names it; the layout places it.
template <class Control> Control *makeControl(QWidget *parent, const char *name)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// Places `controls` side by side in one row from `left` to `right`, sharing the width equally.
void placeRow(std::initializer_list<QWidget *> controls, int left, int right, int top, int height)
{
    const int count = int(controls.size());
    const int width = (right - left - (count - 1) * RowGap) / count;
    int x = left;
    for (QWidget *control : controls) {
        control->setGeometry(x, top, width, height);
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
    const std::pair<QAbstractButton *, int> captions[] = {
        {chkAudio, 1348}, {chkVideo, 1349}, {chkPreview, 1351}, {chkKarView, 1353}, {cmdRec, 1345},
        {cmdStop, 1344},  {cmdSave, 1346},  {cmdPhoto, 1350},   {cmdOptions, 1347}};
    for (const auto &[control, message] : captions)
        control->setText(GetMessageText(message));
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
    if (windowHeight() != height()) { // the window grows to show all of the status
        showPreview(m_recorder.previewShown());
        if (m_child.widget())
            ArrangeWindows();
    }
    lblStatus->repaint(); // shown at once: a long step may follow
}

int frmRecord::statusHeight() const
{
    return std::max(StatusHeight, lblStatus->heightForWidth(width() - 2 * Margin));
}

int frmRecord::windowHeight() const
{
    if (m_recorder.previewShown())
        return PreviewStatusTop + statusHeight() + NoteHeight + Margin;
    return ControlsBottom + statusHeight() + Margin;
}

int frmRecord::captureTop() const
{
    return m_recorder.previewShown() ? CaptureTopPreview : windowHeight();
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

void frmRecord::layoutControls()
{
    const int right = width() - Margin;
    int top = Margin;
    for (QCheckBox *box : {chkAudio, chkVideo, chkPreview, chkKarView}) {
        box->setGeometry(Margin, top, right - Margin, BoxHeight);
        top += BoxHeight;
    }
    const int syncRight = Margin + chkSync->sizeHint().width();
    chkSync->setGeometry(Margin, ButtonsTop, syncRight - Margin, ButtonHeight);
    placeRow({cmdRec, cmdStop}, syncRight + RowGap, right, ButtonsTop, ButtonHeight);
    placeRow({cmdSave, cmdPhoto, cmdOptions}, Margin, right, ButtonsTop + ButtonHeight + RowGap,
             ButtonHeight);
    const int labelWidth = right - Margin;
    const int status = statusHeight();
    if (m_recorder.previewShown()) {
        lblStatus->setGeometry(Margin, PreviewStatusTop, labelWidth, status);
        lblNote->setGeometry(Margin, PreviewStatusTop + status, labelWidth, NoteHeight);
    } else {
        lblStatus->setGeometry(Margin, ControlsBottom, labelWidth, status);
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
    layoutControls();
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
