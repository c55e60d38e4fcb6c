#include "recording/frmRecord.h"

#include "core/AppTitle.h"
#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/arrange/ArrangeWindows.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/PermanentSubWindow.h"
#include "core/neighbours/SharedState.h"
#include "core/settings/CaptureSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/shortcuts/ShortcutKeyFilter.h"
#include "library/LibraryDialogs.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/KaraokeColors.h"
#include "platform/AppFolder.h"
#include "platform/media/WaveAudioDevice.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PanelFont.h"
#include "platform/ui/Twips.h"
#include "playback/timers/TimerHost.h"
#include "recording/LiveBackground.h"
#include "recording/RecordSettingsText.h"
#include "recording/VidCap.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>

namespace {

const QString Alias = QStringLiteral("audiocap");
const QString FrameCap = QStringLiteral("FrameCap");
constexpr int ActionDelayMs = 20;
constexpr int StatusIntervalMs = 900;
constexpr int PumpIntervalMs = 50;
constexpr std::int64_t WorkFileBytes = 10'000'000;
constexpr long LiveBackgroundCapture = 2;
constexpr long FileCapture = 3;
constexpr long MinimumIndexSize = 27000;
constexpr int QBBlack = 0, QBLightBlue = 9, QBLightRed = 12;
// Window layout in pixels: one column of rows, narrow enough for the mixer's width above it.
// The four boxes one to a row; "Play Sync", Rec and Stop; Save, Photo and Options.
constexpr int WindowWidth = 236;
constexpr int Margin = 4, BoxHeight = 20, ButtonHeight = 24, RowGap = 4;
constexpr int ButtonsTop = Margin + 4 * BoxHeight + RowGap;
constexpr int ControlsBottom = ButtonsTop + 2 * (ButtonHeight + RowGap);
constexpr int StatusHeight = 30; // two lines; longer notes wrap
constexpr int NoteHeight = 112;  // the eight lines of the preview's settings text
constexpr int CaptureLeft = Margin, CaptureWidth = 160, CaptureHeight = 120;
// With the preview the picture sits below the controls, the status and the settings below it;
// without, the window ends below the status and the capture window lies out of sight.
constexpr int CaptureTopPreview = ControlsBottom;
constexpr int CompactHeight = ControlsBottom + StatusHeight + Margin;
constexpr int CaptureTop = CompactHeight;
constexpr int PreviewStatusTop = CaptureTopPreview + CaptureHeight + Margin;
constexpr int PreviewHeight = PreviewStatusTop + StatusHeight + NoteHeight + Margin;

QString withSlash(QString folder)
{
    while (folder.endsWith('/'))
        folder.chop(1);
    return folder + '/';
}

// `folder` + `base` + "." + `ext`, or with "_2", "_3"... before the extension when taken.
QString unusedFileName(const QString &folder, const QString &base, const QString &ext)
{
    QString path = folder + base + '.' + ext;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QStringLiteral("%1_%2.%3").arg(base, QString::number(n), ext);
    return path;
}

// Writes `image` as a bitmap through a temporary file; nothing is left on failure.
bool writeBitmap(const QImage &image, const QString &path)
{
    if (image.isNull())
        return false;
    const QString part = path + QStringLiteral(".part");
    if (!image.save(part, "BMP")) {
        QFile::remove(part);
        return false;
    }
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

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

frmRecord::frmRecord(Services services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)), m_state(m_services.state),
      m_capture(m_services.capture), m_display(m_services.display), m_audio(m_services.audio),
      m_callbacks(*this, m_state, m_services.clock)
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
    lblStatus = makeControl<QLabel>(this, "lblStatus");
    lblNote = makeControl<QLabel>(this, "lblNote");
    for (QLabel *label : {lblStatus, lblNote}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true); // a long status or settings line wraps instead of being cut
    }
    usePanelFont(*this); // as the mixer above it
    resize(WindowWidth, CompactHeight);
    layoutLabels(false);

    timAction = m_services.timers.createTimer(true, [this] { timAction_Timer(); });
    timStatus = m_services.timers.createTimer(false, [this] { timStatus_Timer(); });
    m_pump = m_services.timers.createTimer(false, [this] { m_audio.pump(); });
    if (m_services.renderer)
        m_live = std::make_unique<LiveBackground>(picWork, *m_services.renderer, m_display);

    // A box changed by code runs its handler at once, as a click does.
    connect(chkAudio, &QCheckBox::toggled, this, [this] { chkAudio_Click(); });
    connect(chkVideo, &QCheckBox::toggled, this, [this] { chkVideo_Click(); });
    connect(chkPreview, &QCheckBox::toggled, this, [this] { chkPreview_Click(); });
    connect(chkKarView, &QCheckBox::toggled, this, [this] { chkKarView_Click(); });
    connect(cmdRec, &QPushButton::clicked, this, [this] { cmdRec_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdPhoto, &QPushButton::clicked, this, [this] { cmdPhoto_Click(); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });
    // The note shows the rates and the saving as the last save left them.
    connect(&m_capture, &SettingsPart::changed, this, [this] { ShowRecordSettings(); });
}

frmRecord::~frmRecord()
{
    if (neighbours().windows.frmRecord == &m_child)
        neighbours().windows.frmRecord = nullptr;
    if (neighbours().recorder == this)
        neighbours().recorder = nullptr;
    if (m_device)
        m_device->Create(-1);
    m_state.CaptureDevice = nullptr;
    m_audio.sendString(QStringLiteral("close ") + Alias);
}

void frmRecord::frmRecord_Load()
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
                return Form_QueryUnload();
            refusesClose(); // tells why during a capture; the window stays either way
            return false;
        };
        m_child.setWidget(sub);
    } else {
        m_child.setWidget(this);
    }
    ShortcutKeyFilter::install(this);
    neighbours().windows.frmRecord = &m_child;
    if (!m_loaded)
        Form_Load();
}

void frmRecord::Form_Load()
{
    m_loaded = true;
    setWindowTitle(GetMessageText(1343));
    lblStatus->setText(GetMessageText(1343));
    chkAudio->setText(GetMessageText(1348));
    chkVideo->setText(GetMessageText(1349));
    chkPreview->setText(GetMessageText(1351));
    chkKarView->setText(GetMessageText(1353));
    cmdRec->setText(GetMessageText(1345));
    cmdStop->setText(GetMessageText(1344));
    cmdSave->setText(GetMessageText(1346));
    cmdPhoto->setText(GetMessageText(1350));
    cmdOptions->setText(GetMessageText(1347));
    for (QWidget *w : std::initializer_list<QWidget *>{chkPreview, chkKarView, chkSync, cmdRec,
                                                       cmdStop, cmdSave, cmdPhoto})
        w->setEnabled(false);

    LoadAudioFormat(m_state.AudioFormat);
    std::unique_ptr<VidCap> probe = m_services.makeVidCap ? m_services.makeVidCap() : nullptr;
    m_state.CaptureDriverCount = probe ? probe->DriverCount() : 0;
    probe.reset();
    chkVideo->setEnabled(m_state.CaptureDriverCount > 0);
}

// ---- status line ----

void frmRecord::setStatus(const QString &text, int colour)
{
    QString shown = text;
    while (shown.endsWith(' '))
        shown.chop(1);
    m_statusColour = colour;
    lblStatus->setText(shown);
    QPalette palette = lblStatus->palette();
    palette.setColor(QPalette::WindowText, colorFromWin(QBColor(colour)));
    lblStatus->setPalette(palette);
    lblStatus->repaint();
}

void frmRecord::ShowStatusError(const QString &text)
{
    setStatus(text, QBLightRed);
    Beeper::instance().beep();
}

void frmRecord::ShowStatusInfo(const QString &text)
{
    setStatus(text, QBBlack);
}

void frmRecord::ShowStatusNote(const QString &text)
{
    setStatus(text, QBLightBlue);
}

void frmRecord::clearStatus()
{
    lblStatus->setText(QString());
}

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
    if (m_preview) {
        lblStatus->setGeometry(Margin, PreviewStatusTop, labelWidth, StatusHeight);
        lblNote->setGeometry(Margin, PreviewStatusTop + StatusHeight, labelWidth, NoteHeight);
    } else {
        lblStatus->setGeometry(Margin, ControlsBottom, labelWidth, StatusHeight);
    }
}

void frmRecord::layoutLabels(bool preview)
{
    m_preview = preview;
    lblNote->setVisible(preview);
    if (!preview)
        lblNote->clear();
    layoutControls();
    setWindowHeight(preview ? PreviewHeight : CompactHeight);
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

// ---- settings ----

void frmRecord::ShowRecordSettings()
{
    RecordSettingsInput in;
    in.RecordMode = m_state.RecordMode;
    in.preview = chkPreview->isChecked();
    CaptureStatus status;
    if (m_device && m_device->GetStatus(status)) {
        in.statusRead = true;
        in.imageWidth = status.imageWidth;
        in.imageHeight = status.imageHeight;
    }
    in.CaptureRate = m_capture.CaptureRate;
    in.PreviewRate = m_capture.PreviewRate;
    in.CapSave = m_capture.CapSave;
    in.AudioCapture = m_capture.AudioCapture;
    in.formatTag = m_state.AudioFormat.AudioFormatTag;
    in.formatName = m_state.AudioFormat.AudioFormatName;
    const RecordSettingsText text = ::ShowRecordSettings(in);
    if (text.inLabel)
        lblNote->setText(text.lines);
    else if (!text.note.isEmpty())
        ShowStatusNote(text.note);
}

// ---- audio device ----

int frmRecord::SendAudioCommand(const QString &command)
{
    const int result = m_audio.sendString(command);
    if (result != 0) {
        chkAudio->setChecked(false);
        ShowStatusError(GetMessageText(result));
    }
    return result;
}

bool frmRecord::ReleaseRecording()
{
    // Asked again after a save that failed: the work file goes only once a copy exists or the
    // host answers No.
    while (m_capture.CapSave != 0 && m_unsaved.waiting()) {
        MessageBoxes::Box box;
        box.text = GetMessageText(1341) + QStringLiteral("\r\n") + GetMessageText(1342);
        box.title = QString::fromUtf8(AppTitle);
        box.icon = MessageBoxes::Information;
        box.buttons = MessageBoxes::YesNo;
        box.foreground = true;
        if (MessageBoxes::instance().show(box) != MessageBoxes::Yes) {
            cmdSave->setEnabled(false);
            break;
        }
        if (saveRecording() == SaveEnd::Impossible)
            break;
    }
    m_unsaved.dropped();
    m_audio.sendString(QStringLiteral("close ") + Alias);
    return true;
}

// ---- check boxes ----

int frmRecord::value(RecordBox box) const
{
    return (box == RecorderServices::chkAudio ? chkAudio : chkVideo)->isChecked() ? 1 : 0;
}

// A changed box runs its click handler through its toggled signal.
void frmRecord::setValue(RecordBox box, int value)
{
    (box == RecorderServices::chkAudio ? chkAudio : chkVideo)->setChecked(value != 0);
}

void frmRecord::chkAudio_Click()
{
    ReleaseRecording();
    if (chkAudio->isChecked()) {
        chkVideo->setChecked(false);
        cmdRec->setEnabled(true);
        chkSync->setEnabled(true);
        m_state.RecordMode = 1;
        m_state.Recording = false;
        ShowRecordSettings();
    } else {
        chkSync->setEnabled(false);
        cmdRec->setEnabled(false);
        m_state.RecordMode = 0;
        lblStatus->setText(QString());
    }
}

void frmRecord::setBusyCursor(bool on)
{
    if (on == m_busyCursor)
        return;
    m_busyCursor = on;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

void frmRecord::chkVideo_Click()
{
    if (coreState().OptionsCaller == 0)
        ReleaseRecording();
    const bool wasBusy = m_busyCursor;
    setBusyCursor(true);
    if (!chkVideo->isChecked()) {
        chkPreview->setChecked(false);
        chkKarView->setChecked(false);
        for (QWidget *w : std::initializer_list<QWidget *>{chkKarView, chkPreview, cmdRec, chkSync})
            w->setEnabled(false);
        m_state.RecordMode = 0;
        if (m_device)
            m_device->Create(-1);
        m_state.CaptureDevice = nullptr;
        m_device.reset();
    } else {
        chkAudio->setChecked(false);
        m_device = m_services.makeVidCap ? m_services.makeVidCap() : nullptr;
        m_state.CaptureDevice = m_device.get();
        if (m_device) {
            m_device->setParent(this);
            m_device->setLeft(CaptureLeft);
            m_device->setTop(CaptureTop);
            m_device->setWidth(CaptureWidth);
            m_device->setHeight(CaptureHeight);
            m_device->setOverlay(m_capture.VideoOverlay);
            m_device->Create(m_capture.DriverIndex);
        }
        if (m_device && m_device->DriverIndex() >= 0) {
            m_device->SetAudioFormat(m_state.AudioFormat.format);
            const QString work = QDir(coreState().ServiceFolder).filePath("Work.AVI");
            QFile::remove(work);
            m_device->setCaptureFile(work);
            m_device->FileAlloc(WorkFileBytes);
            m_device->setPreviewRate(m_capture.PreviewRate);
            for (QWidget *w :
                 std::initializer_list<QWidget *>{chkKarView, chkPreview, cmdRec, chkSync})
                w->setEnabled(true);
            m_state.RecordMode = 2;
            ShowRecordSettings();
            if (coreState().OptionsCaller == 0 && m_capture.ShowCompression)
                m_device->DlgVideoCompression();
        } else {
            chkVideo->setChecked(false);
            ShowStatusError(GetMessageText(1334));
        }
    }
    UpdatePhotoButton();
    setBusyCursor(wasBusy);
}

void frmRecord::chkPreview_Click()
{
    if (!m_device)
        return;
    const bool on = chkPreview->isChecked();
    m_device->setPreview(on);
    m_device->setTop(on ? CaptureTopPreview : CaptureTop);
    layoutLabels(on);
    ShowRecordSettings();
    ArrangeWindows();
}

void frmRecord::chkKarView_Click()
{
    const bool on = chkKarView->isChecked();
    m_state.CaptureBackground = on;
    if (m_services.renderer)
        m_services.renderer->CaptureBackground = on;
    UpdatePhotoButton();
    if (!m_device)
        return;
    if (on) {
        ReleaseRecording();
        for (QWidget *w : std::initializer_list<QWidget *>{chkPreview, chkAudio, chkVideo, cmdSave})
            w->setEnabled(false);
        m_device->OnVideoStream([this](const QImage &frame, int formatSize, std::int64_t) {
            m_callbacks.CaptureFrameCallback(frame, formatSize, m_capture.PreviewRate);
        });
        if (m_display.KaraokeBackPicture != FrameCap) {
            m_state.SavedBackPicture = m_display.KaraokeBackPicture;
            m_display.KaraokeBackPicture = FrameCap;
        }
        m_device->CaptureAudio = false;
        m_callbacks.resetThrottles();
        m_pendingCaptureAction = LiveBackgroundCapture;
        timAction->start(ActionDelayMs);
    } else {
        m_device->CaptureAbort();
        QCoreApplication::processEvents();
        m_device->OnVideoStream(nullptr);
        m_display.KaraokeBackPicture = m_state.SavedBackPicture;
        if (m_services.reinitLyricWindow)
            m_services.reinitLyricWindow();
        for (QWidget *w : std::initializer_list<QWidget *>{chkPreview, chkVideo, chkAudio})
            w->setEnabled(true);
    }
}

void frmRecord::UpdatePhotoButton()
{
    cmdPhoto->setEnabled(m_state.CaptureBackground ||
                         (chkVideo->isChecked() && cmdRec->isEnabled()));
}

bool frmRecord::FrameRepaint() const
{
    return m_services.renderer && m_services.renderer->FrameRepaint;
}

// ---- recording ----

bool frmRecord::SyncRecordStart()
{
    if (!chkSync->isChecked() || !cmdRec->isEnabled())
        return false;
    cmdRec_Click();
    return true;
}

bool frmRecord::SyncRecordStop()
{
    if (!chkSync->isChecked() || !cmdStop->isEnabled())
        return false;
    cmdStop_Click();
    return true;
}

void frmRecord::cmdRec_Click()
{
    // The new recording takes the work file: the one waiting there is saved or dropped first.
    if (m_unsaved.waiting())
        ReleaseRecording();
    if (m_state.RecordMode != 1) {
        if (m_state.CaptureActive || !m_device)
            return;
        cmdRec->setEnabled(false);
        cmdStop->setEnabled(true);
        for (QWidget *w :
             std::initializer_list<QWidget *>{chkPreview, chkKarView, chkSync, chkVideo, chkAudio})
            w->setEnabled(false);
        m_state.CaptureError = false;
        cmdSave->setEnabled(false);
        UpdatePhotoButton();
        m_device->FrameRate = m_capture.CaptureRate > 0 ? m_capture.CaptureRate : 15;
        m_device->IndexSize =
            std::max<long>(long(m_capture.MaxTime) * m_device->FrameRate * 60, MinimumIndexSize);
        m_device->CaptureAbort();
        QCoreApplication::processEvents();
        m_device->CaptureAudio = m_capture.AudioCapture;
        m_device->AudioBufferSize = m_capture.AudioBufferSize;
        m_device->LimitEnabled = true;
        m_device->TimeLimit = long(m_capture.MaxTime) * 60;
        m_pendingCaptureAction = FileCapture;
        timAction->start(ActionDelayMs);
        return;
    }

    const QString open = QStringLiteral("open new type waveaudio alias ") + Alias;
    const QString close = QStringLiteral("close ") + Alias;
    m_audio.sendString(open);
    m_audio.sendString(close);
    m_encoder = AudioEncoderChoice::from(m_capture.AudioEncoder, m_capture.AudioEncoderParam);
    if (!m_encoder.known) {
        MessageBoxes::instance().show(
            GetMessageText(MessageNumber::UnknownAudioEncoder)
                .arg(AudioEncoderChoice::programName(m_capture.AudioEncoder)),
            QString::fromUtf8(AppTitle), MessageBoxes::Information, MessageBoxes::Ok, true);
    }
    m_audio.setEncoder(m_encoder);
    if (SendAudioCommand(open) != 0) {
        m_audio.sendString(close);
        return;
    }
    m_audio.sendString(QStringLiteral("seek %1 to start").arg(Alias));
    const WaveFormat &f = m_state.AudioFormat.format;
    const QString set =
        QStringLiteral("set %1 alignment %2 bitspersample %3 samplespersec %4 channels %5 "
                       "bytespersec %6")
            .arg(Alias)
            .arg(f.blockAlign)
            .arg(f.bitsPerSample)
            .arg(f.samplesPerSec)
            .arg(f.channels)
            .arg(std::uint64_t(f.blockAlign) * f.samplesPerSec);
    if (m_audio.sendString(set) != 0) {
        ShowStatusError(GetMessageText(1352));
        m_audio.sendString(close);
        return;
    }
    if (SendAudioCommand(QStringLiteral("record ") + Alias) != 0) {
        m_audio.sendString(close);
        return;
    }
    m_state.Recording = true;
    cmdRec->setEnabled(false);
    cmdStop->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{chkSync, chkVideo, chkAudio})
        w->setEnabled(false);
    m_state.CaptureError = false;
    cmdSave->setEnabled(false);
    timStatus->start(StatusIntervalMs);
    m_pump->start(PumpIntervalMs);
}

void frmRecord::installCaptureCallbacks()
{
    if (!m_state.CaptureBackground)
        m_device->OnYield([this] { m_callbacks.CaptureYieldCallback(); });
    m_device->OnError(
        [this](int id, const QString &text) { m_callbacks.CaptureErrorCallback(id, text); });
    m_device->OnStatus(
        [this](int id, const QString &text) { m_callbacks.CaptureStatusCallback(id, text); });
}

void frmRecord::removeCaptureCallbacks()
{
    if (!m_device)
        return;
    m_device->OnStatus(nullptr);
    m_device->OnYield(nullptr);
    m_device->OnError(nullptr);
}

void frmRecord::timAction_Timer()
{
    timAction->stop();
    if (!m_device)
        return;
    if (m_pendingCaptureAction == LiveBackgroundCapture) {
        m_device->CaptureSequenceNoFile();
    } else if (m_pendingCaptureAction == FileCapture) {
        installCaptureCallbacks();
        m_callbacks.resetThrottles();
        m_state.CaptureActive = true;
        m_device->CaptureSequence(QString());
    }
}

void frmRecord::timStatus_Timer()
{
    QString bytes, ms;
    m_audio.sendString(QStringLiteral("set %1 time format bytes").arg(Alias));
    const int error = m_audio.sendString(QStringLiteral("status %1 length").arg(Alias), &bytes);
    m_audio.sendString(QStringLiteral("set %1 time format ms").arg(Alias));
    m_audio.sendString(QStringLiteral("status %1 length").arg(Alias), &ms);
    ShowStatusInfo(QStringLiteral("Audio Recording...  - %1 Kb - %2 Sec.")
                       .arg(qRound64(bytes.toDouble() / 1024))
                       .arg(qRound64(ms.toDouble() / 1000)));
    if (error == WaveAudioDevice::WavLimitReached) {
        cmdStop_Click();
        ShowStatusError(GetMessageText(error));
    } else if (error != 0) {
        cmdStop_Click(); // the encoder has failed: stop and say why
    }
}

void frmRecord::cmdStop_Click()
{
    lblStatus->setText(QString());
    timStatus->stop();
    m_pump->stop();
    cmdStop->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdRec, chkSync, chkAudio})
        w->setEnabled(true);
    m_state.Recording = false;
    if (m_state.RecordMode == 1) {
        if (m_state.CaptureDriverCount > 0)
            chkVideo->setEnabled(true);
        const int stopped = m_audio.sendString(QStringLiteral("stop ") + Alias);
        if (stopped == 0 || stopped == WaveAudioDevice::DiskFull)
            m_unsaved.finished(stopped == 0);
        cmdSave->setEnabled(m_unsaved.waiting());
        if (stopped == WaveAudioDevice::DiskFull) {
            // What reached the disk waits for Save, to a disk with room.
            MessageBoxes::instance().show(
                GetMessageText(MessageNumber::RecordingDiskFull).arg(m_audio.workFolder()),
                QString::fromUtf8(AppTitle), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        } else if (stopped != 0) {
            chkAudio->setChecked(false);
            ShowStatusError(GetMessageText(stopped));
            m_audio.sendString(QStringLiteral("close ") + Alias);
        } else if (!m_state.CaptureError && m_capture.CapSave >= 2) {
            cmdSave_Click();
        }
        return;
    }
    cmdSave->setEnabled(true);
    if (m_device && m_state.CaptureActive && !m_state.CaptureError) {
        m_device->CaptureStop();
        setBusyCursor(true);
        ShowStatusInfo(QStringLiteral("Compressione in corso... Attendere..."));
    }
}

void frmRecord::showFinishing()
{
    if (MainFrame *frame = neighbours().frame)
        frame->setFrameEnabled(false);
    setBusyCursor(true);
}

void frmRecord::abortCapture()
{
    if (m_device)
        m_device->CaptureAbort();
}

void frmRecord::drawLiveFrame(const QImage &frame, int formatSize)
{
    if (m_live)
        m_live->draw(frame, formatSize);
}

void frmRecord::RecordingEnded()
{
    if (!m_state.CaptureActive && !m_state.CaptureError)
        return;
    m_state.CaptureActive = false;
    cmdStop->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdRec, chkSync, chkAudio, cmdSave,
                                                       chkPreview, chkKarView, chkVideo})
        w->setEnabled(true);
    m_unsaved.finished();
    m_state.Recording = false;
    if (MainFrame *frame = neighbours().frame)
        frame->setFrameEnabled(true);
    setBusyCursor(false);
    removeCaptureCallbacks();
    UpdatePhotoButton();
    if (!m_state.CaptureError && m_capture.CapSave >= 2)
        cmdSave_Click();
    if (m_state.CaptureBackground) {
        chkKarView->setChecked(false);
        if (!cmdSave->isEnabled())
            chkKarView->setChecked(true);
    }
}

// ---- files ----

QString frmRecord::personalFolder() const
{
    QString folder = sharedState().library.PersonalFolder;
    if (folder.isEmpty())
        folder = AppFolder::path() + QStringLiteral("Audio-Video");
    folder = withSlash(folder);
    QDir().mkpath(folder);
    return folder;
}

void frmRecord::refreshFileListIfPersonal()
{
    const QString current = sharedState().library.CurrentFolder;
    if (current.isEmpty() || withSlash(current) != personalFolder())
        return;
    if (LibraryServices *library = neighbours().library)
        library->FillFileList();
}

void frmRecord::cmdSave_Click()
{
    saveRecording();
}

frmRecord::SaveEnd frmRecord::saveRecording()
{
    if (m_state.RecordMode == 0)
        return SaveEnd::Impossible;
    const bool video = m_state.RecordMode != 1;
    if (video && !m_device)
        return SaveEnd::Impossible;
    const QString ext = video ? QStringLiteral("AVI") : m_encoder.extension();
    const QString base = DefaultRecordFileName(m_services.now());
    const QString folder = personalFolder();
    QString file;
    if (m_unsaved.savesAutomatically(m_capture.CapSave)) {
        file = unusedFileName(folder, base, ext);
    } else {
        LibraryDialogs::FileRequest request;
        request.title = GetMessageText(video ? 1337 : 1336);
        request.folder = folder;
        const QString kind =
            video ? QStringLiteral("Karaoke Video") : QStringLiteral("Karaoke Audio");
        request.filter = QStringLiteral("%1 (*.%2)").arg(kind, ext);
        request.defaultSuffix = ext;
        request.proposedName = base + '.' + ext;
        file = m_services.dialogs.saveFile(request);
        if (file.isEmpty())
            return SaveEnd::Kept;
    }

    setEnabled(false);
    const int error = video ? (m_device->SaveCaptureAs(file) ? 0 : 1338)
                            : m_audio.sendString(QStringLiteral("save %1 %2").arg(Alias, file));
    setEnabled(true);
    if (error != 0) {
        if (!m_unsaved.waiting()) { // there was nothing to save
            ShowStatusError(GetMessageText(error));
            return SaveEnd::Kept;
        }
        // The recording stays in its work file; the next save asks where to put it.
        m_unsaved.saveFailed();
        ShowStatusError(GetMessageText(MessageNumber::RecordingKept).arg(file));
        return SaveEnd::Kept;
    }
    m_unsaved.saved();
    if (!video)
        m_audio.sendString(QStringLiteral("close ") + Alias);
    cmdSave->setEnabled(false);
    refreshFileListIfPersonal();
    ShowStatusInfo(GetMessageText(1339) + file);
    return SaveEnd::Saved;
}

void frmRecord::cmdPhoto_Click()
{
    const QString base = DefaultRecordFileName(m_services.now());
    bool saved = false;
    QString file;
    if (m_state.CaptureBackground) {
        file = unusedFileName(personalFolder(), base, QStringLiteral("BMP"));
        saved = writeBitmap(picWork.image(), file);
        if (saved)
            refreshFileListIfPersonal();
    } else {
        file = m_capture.SavePhoto ? unusedFileName(personalFolder(), base, QStringLiteral("BMP"))
                                   : AppFolder::path() + QStringLiteral("WorkPhoto.BMP");
        saved = m_device && m_device->SaveFrame(file);
        if (saved) {
            if (m_capture.PhotoOnWindow) {
                m_display.KaraokeBackPicture = file;
                if (m_services.reinitLyricWindow)
                    m_services.reinitLyricWindow();
            }
            if (m_capture.SavePhoto)
                refreshFileListIfPersonal();
        }
    }
    if (!saved)
        ShowStatusError(QStringLiteral("Error: Cannot write Photo !!"));
}

void frmRecord::cmdOptions_Click()
{
    const bool running = (m_device && m_state.CaptureActive) || m_state.Recording;
    if (running) {
        m_services.core.OpenRecordingMixer();
        return;
    }
    coreState().OptionsCaller = 4;
    if (OptionsServices *options = neighbours().options)
        options->frmOptions_Show();
}

// ---- window ----

bool frmRecord::refusesClose()
{
    if (m_device && m_device->CapturingNow()) {
        MessageBoxes::instance().show(GetMessageText(1340), QString::fromUtf8(AppTitle),
                                      MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        return true;
    }
    return m_state.Recording;
}

bool frmRecord::Form_QueryUnload()
{
    if (refusesClose())
        return false;
    ReleaseRecording();
    return true;
}

void frmRecord::closeEvent(QCloseEvent *event)
{
    event->setAccepted(Form_QueryUnload());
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
