/*
 * Runs the recording window, which has two exclusive modes. Sound recording goes through a wave
 * device driven by command strings (RecordMode 1), and video capture goes through a VidCap
 * (RecordMode 2); the capture can also feed a live karaoke background. Tick and enable states are
 * kept in arrays and reported by signals, and ticking a box runs its handler, which can undo the
 * tick through putBack. Capture starts are delayed by a short timer, and the capture's events come
 * back through CaptureCallbacks. m_unsaved tracks whether a finished recording still waits in its
 * work file; release, save and close all consult it.
 */
#include "recording/Recorder.h"

#include "core/AppTitle.h"
#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/SharedState.h"
#include "core/settings/CaptureSettings.h"
#include "core/settings/DisplaySettings.h"
#include "library/LibraryDialogs.h"
#include "lyrics/render/LyricRenderer.h"
#include "platform/AppFolder.h"
#include "platform/SaveImageFile.h"
#include "platform/media/WaveAudioDevice.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"
#include "playback/timers/TimerHost.h"
#include "recording/LiveBackground.h"
#include "recording/RecordSettingsText.h"
#include "recording/VidCap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QSaveFile>

#include <iterator>

namespace {

// Any box other than chkAudio is taken to be the video box.
Recorder::Control boxOf(RecorderServices::RecordBox box)
{
    using Control = Recorder::Control;
    return box == RecorderServices::chkAudio ? Control::chkAudio : Control::chkVideo;
}

// Every wave-device command in this file addresses the device by this alias.
const QString Alias = QStringLiteral("audiocap");
const QString FrameCap = QStringLiteral("FrameCap");
constexpr int ActionDelayMs = 20;
constexpr int StatusIntervalMs = 900;
constexpr int PumpIntervalMs = 50;
constexpr std::int64_t WorkFileBytes = 10'000'000;
// These are the values of m_pendingCaptureAction, set by startLiveBackground and startCapture and
// read by timAction_Timer.
constexpr long LiveBackgroundCapture = 2;
constexpr long FileCapture = 3;
// IndexSize is never set below this value.
constexpr long MinimumIndexSize = 27000;
constexpr int QBBlack = 0, QBLightBlue = 9, QBLightRed = 12;

QString withSlash(QString folder)
{
    // All trailing slashes are stripped and then exactly one is added, so "a//" becomes "a/".
    while (folder.endsWith('/'))
        folder.chop(1);
    return folder + '/';
}

// `folder` + `base` + "." + `ext`, or with "_2", "_3"... before the extension when taken.
QString unusedFileName(const QString &folder, const QString &base, const QString &ext)
{
    QString path = folder + base + '.' + ext;
    // For example, when KV_x.AVI and KV_x_2.AVI already exist, the result is KV_x_3.AVI.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QStringLiteral("%1_%2.%3").arg(base, QString::number(n), ext);
    return path;
}

} // namespace

Recorder::Recorder(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_state(m_services.state),
      m_capture(m_services.capture), m_display(m_services.display), m_audio(m_services.audio),
      m_callbacks(*this, m_state, m_services.clock)
{
    m_enabled.fill(true); // until loading disables what waits for a choice
    timAction = m_services.timers.createTimer(true, [this] { timAction_Timer(); });
    timStatus = m_services.timers.createTimer(false, [this] { timStatus_Timer(); });
    // The pump runs every PumpIntervalMs while a sound recording is going. It is started in
    // startAudioRecording and stopped in cmdStop_Click.
    m_pump = m_services.timers.createTimer(false, [this] { m_audio.pump(); });
    // Without a renderer there is no live background, so drawLiveFrame does nothing.
    if (m_services.renderer)
        m_live = std::make_unique<LiveBackground>(picWork, *m_services.renderer, m_display);
    // The note shows the rates and the saving as the last save left them.
    connect(&m_capture, &SettingsPart::changed, this, [this] { ShowRecordSettings(); });
}

Recorder::~Recorder()
{
    // The recorder unregisters itself only if it is still the registered one.
    if (neighbours().recorder == this)
        neighbours().recorder = nullptr;
    // This is the same call chkVideo_Click makes when video is turned off. CaptureDevice is then
    // cleared so that the state holds no pointer to the device.
    if (m_device)
        m_device->Create(-1);
    m_state.CaptureDevice = nullptr;
    // A recording the host has not decided about stays in its work file.
    if (!m_unsaved.waiting() && !m_state.Recording)
        m_audio.sendString(QStringLiteral("close ") + Alias);
}

void Recorder::frmRecord_Load()
{
    // windowLoading is emitted on every load, but Form_Load runs only once.
    emit windowLoading();
    if (!m_loaded)
        Form_Load();
}

void Recorder::Form_Load()
{
    m_loaded = true;
    setStatus(GetMessageText(1343), QBBlack);
    // Everything that needs a chosen mode starts disabled.
    setEnabled({Control::chkPreview, Control::chkKarView, Control::chkSync, Control::cmdRec,
                Control::cmdStop, Control::cmdSave, Control::cmdPhoto},
               false);
    // Leftovers from an interrupted format save are removed before the format file is read.
    RemoveAudioFormatLeftovers();
    m_audio.finishKilledRecordings();
    LoadAudioFormat(m_state.AudioFormat);
    // Video waits for the drivers, counted when the window first shows.
    m_driversCounted = false;
    m_driversLookedFor = false;
    setEnabled({Control::chkVideo}, false);
    emit loaded();
}

void Recorder::lookForCaptureDrivers()
{
    // This allows at most one count and one pending lookup.
    if (m_driversCounted || m_driversLookedFor)
        return;
    // Without a hook into the media framework's start, the drivers are counted at once.
    if (!m_services.afterMediaFrameworkStart) {
        captureDriverCount();
        return;
    }
    m_driversLookedFor = true;
    // The QPointer drops the count if the recorder is destroyed before the framework starts.
    m_services.afterMediaFrameworkStart([recorder = QPointer<Recorder>(this)] {
        if (recorder)
            recorder->captureDriverCount();
    });
}

long Recorder::captureDriverCount()
{
    // The count is cached after the first time. The probe VidCap exists only to count drivers and
    // is destroyed at once.
    if (m_driversCounted)
        return m_state.CaptureDriverCount;
    m_driversCounted = true;
    std::unique_ptr<VidCap> probe = m_services.makeVidCap ? m_services.makeVidCap() : nullptr;
    m_state.CaptureDriverCount = probe ? probe->DriverCount() : 0;
    probe.reset();
    setEnabled({Control::chkVideo}, m_state.CaptureDriverCount > 0);
    return m_state.CaptureDriverCount;
}

// ---- controls ----

void Recorder::setTicked(Control box, bool ticked)
{
    // Every call clears m_keptUnsaved, even one that changes nothing; only putBack sets it.
    m_keptUnsaved = false;
    if (m_ticked[index(box)] == ticked)
        return;
    m_ticked[index(box)] = ticked;
    emit controlChanged(box);
    // The handlers in the order of Control; Play Sync has none, a song's start reads it.
    static constexpr void (Recorder::*handlers[])() = {
        &Recorder::chkAudio_Click, &Recorder::chkVideo_Click, &Recorder::chkPreview_Click,
        &Recorder::chkKarView_Click};
    // The handler runs after controlChanged, so listeners see the new tick first.
    if (index(box) < std::size(handlers))
        (this->*handlers[index(box)])();
}

void Recorder::putBack(Control box)
{
    m_keptUnsaved = true;
    // The tick is flipped back without running a handler, so the handler that refused is not
    // entered again.
    m_ticked[index(box)] = !m_ticked[index(box)];
    emit controlChanged(box);
}

void Recorder::setEnabled(std::initializer_list<Control> controls, bool enabled)
{
    for (Control control : controls) {
        // Controls whose state is unchanged emit nothing.
        if (m_enabled[index(control)] == enabled)
            continue;
        m_enabled[index(control)] = enabled;
        emit controlChanged(control);
    }
}

int Recorder::value(RecordBox box) const
{
    return isTicked(boxOf(box)) ? 1 : 0;
}

void Recorder::setValue(RecordBox box, int value)
{
    setTicked(boxOf(box), value != 0);
}

void Recorder::UpdatePhotoButton()
{
    // Photo is possible while the live background runs, or when video is chosen and Rec is
    // available.
    setEnabled({Control::cmdPhoto}, m_state.CaptureBackground || (isTicked(Control::chkVideo) &&
                                                                  isEnabled(Control::cmdRec)));
}

// ---- status line ----

void Recorder::setStatus(const QString &text, int colour)
{
    QString shown = text;
    // Trailing blanks are removed before the text is stored and shown.
    while (shown.endsWith(' '))
        shown.chop(1);
    m_statusText = shown;
    m_statusColour = colour;
    emit statusChanged();
}

void Recorder::ShowStatusError(const QString &text)
{
    setStatus(text, QBLightRed);
    Beeper::instance().beep();
}

void Recorder::ShowStatusInfo(const QString &text)
{
    setStatus(text, QBBlack);
}

void Recorder::ShowStatusNote(const QString &text)
{
    setStatus(text, QBLightBlue);
}

void Recorder::clearStatus()
{
    // The colour stays, so the next text keeps the last colour until a setter changes it.
    setStatus(QString(), m_statusColour);
}

void Recorder::setNote(const QString &text)
{
    if (m_note == text)
        return;
    m_note = text;
    emit noteChanged();
}

void Recorder::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

// ---- settings ----

void Recorder::ShowRecordSettings()
{
    RecordSettingsInput in;
    in.RecordMode = m_state.RecordMode;
    in.preview = isTicked(Control::chkPreview);
    CaptureStatus status;
    // The image size is filled in only when a device exists and reports its status.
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
    // With the preview on, the lines go to the note label. Otherwise a non-empty note goes to the
    // status line, and in mode 0 the status is left alone.
    if (text.inLabel)
        setNote(text.lines);
    else if (!text.note.isEmpty())
        ShowStatusNote(text.note);
}

// ---- audio device ----

int Recorder::SendAudioCommand(const QString &command)
{
    const int result = m_audio.sendString(command);
    // A nonzero result unticks chkAudio, which runs chkAudio_Click and resets the mode, and then
    // shows the message for that result.
    if (result != 0) {
        setTicked(Control::chkAudio, false);
        ShowStatusError(GetMessageText(result));
    }
    return result;
}

bool Recorder::ReleaseRecording()
{
    // The work file goes only once a copy exists or the host answers No; a save dialog
    // cancelled ends the question with the recording kept.
    if (m_capture.CapSave != 0 && m_unsaved.waiting()) {
        MessageBoxes::Box box;
        box.text = GetMessageText(1341) + QStringLiteral("\r\n") + GetMessageText(1342);
        box.title = QString::fromUtf8(AppTitle);
        box.icon = MessageBoxes::Information;
        box.buttons = MessageBoxes::YesNo;
        box.foreground = true;
        // No disables Save. Yes saves, and a save that keeps the recording (cancelled dialog or
        // failed write) returns false so that the caller puts its box back.
        if (MessageBoxes::instance().show(box) != MessageBoxes::Yes)
            setEnabled({Control::cmdSave}, false);
        else if (saveRecording() == SaveEnd::Kept)
            return false;
    }
    // This is reached on No, after a saved copy, or when nothing waits or CapSave is 0. The
    // waiting recording is dropped and the device is closed.
    m_unsaved.dropped();
    m_audio.sendString(QStringLiteral("close ") + Alias);
    return true;
}

// ---- box handlers ----

void Recorder::chkAudio_Click()
{
    if (!ReleaseRecording()) {
        putBack(Control::chkAudio);
        return;
    }
    if (isTicked(Control::chkAudio)) {
        // Unticking video runs chkVideo_Click, which releases the driver, so the two modes never
        // stay ticked together.
        setTicked(Control::chkVideo, false);
        setEnabled({Control::cmdRec, Control::chkSync}, true);
        m_state.RecordMode = 1;
        m_state.Recording = false;
        ShowRecordSettings();
    } else {
        setEnabled({Control::chkSync, Control::cmdRec}, false);
        m_state.RecordMode = 0;
        // The status text is emptied but keeps its colour.
        setStatus(QString(), m_statusColour);
    }
}

void Recorder::chkVideo_Click()
{
    // The options connect and release drivers unasked, unless a recording waits unsaved: the
    // next driver's work file would take its place.
    const bool ask = coreState().OptionsCaller == 0 || m_unsaved.waiting();
    if (ask && !ReleaseRecording()) {
        putBack(Control::chkVideo);
        return;
    }
    if (isTicked(Control::chkVideo)) {
        // This runs chkAudio_Click. If that refuses, putBack ticks audio again, which the next
        // line sees.
        setTicked(Control::chkAudio, false);
        if (isTicked(Control::chkAudio)) { // the sound recording was kept
            putBack(Control::chkVideo);
            return;
        }
    }
    // The earlier busy state is restored rather than cleared, so an outer busy caller keeps its
    // own.
    const bool wasBusy = m_busy;
    setBusy(true);
    if (!isTicked(Control::chkVideo)) {
        setTicked(Control::chkPreview, false);
        setTicked(Control::chkKarView, false);
        setEnabled({Control::chkKarView, Control::chkPreview, Control::cmdRec, Control::chkSync},
                   false);
        m_state.RecordMode = 0;
        if (m_device)
            m_device->Create(-1);
        m_state.CaptureDevice = nullptr;
        m_device.reset();
    } else {
        connectDriver();
    }
    UpdatePhotoButton();
    setBusy(wasBusy);
}

void Recorder::connectDriver()
{
    // captureDeviceMade is emitted before the driver is created, so listeners can attach to the
    // device first.
    m_device = m_services.makeVidCap ? m_services.makeVidCap() : nullptr;
    m_state.CaptureDevice = m_device.get();
    if (m_device) {
        emit captureDeviceMade(*m_device);
        m_device->setOverlay(m_capture.VideoOverlay);
        m_device->Create(m_capture.DriverIndex);
    }
    // A DriverIndex below 0 after Create means no driver connected. Unticking runs chkVideo_Click,
    // which disconnects and drops the device.
    if (!m_device || m_device->DriverIndex() < 0) {
        setTicked(Control::chkVideo, false);
        ShowStatusError(GetMessageText(1334));
        return;
    }
    m_device->SetAudioFormat(m_state.AudioFormat.format);
    // A fresh work file: whatever it held was saved or let go before.
    const QString work = QDir(coreState().ServiceFolder).filePath("Work.AVI");
    QFile::remove(work);
    m_device->setCaptureFile(work);
    // Space is reserved in advance: WorkFileBytes, 10,000,000 bytes.
    m_device->FileAlloc(WorkFileBytes);
    setEnabled({Control::cmdSave}, false);
    m_device->setPreviewRate(m_capture.PreviewRate);
    setEnabled({Control::chkKarView, Control::chkPreview, Control::cmdRec, Control::chkSync}, true);
    m_state.RecordMode = 2;
    ShowRecordSettings();
    // The compression dialog opens only when video was ticked outside the options (OptionsCaller
    // 0) and ShowCompression is set.
    if (coreState().OptionsCaller == 0 && m_capture.ShowCompression)
        m_device->DlgVideoCompression();
}

void Recorder::chkPreview_Click()
{
    if (!m_device)
        return;
    const bool on = isTicked(Control::chkPreview);
    m_device->setPreview(on);
    m_preview = on;
    if (!on)
        setNote(QString());
    emit previewChanged(on);
    ShowRecordSettings();
}

void Recorder::chkKarView_Click()
{
    const bool on = isTicked(Control::chkKarView);
    // Only turning the box on, with a device present, asks to release a waiting recording; a
    // refusal puts the box back.
    if (on && m_device && !ReleaseRecording()) {
        putBack(Control::chkKarView);
        return;
    }
    m_state.CaptureBackground = on;
    if (m_services.renderer)
        m_services.renderer->CaptureBackground = on;
    UpdatePhotoButton();
    if (!m_device)
        return;
    if (on)
        startLiveBackground();
    else
        stopLiveBackground();
}

void Recorder::startLiveBackground()
{
    // While live frames run, both mode boxes, the preview and Save are locked.
    setEnabled({Control::chkPreview, Control::chkAudio, Control::chkVideo, Control::cmdSave},
               false);
    m_device->OnVideoStream([this](const QImage &frame, int formatSize, std::int64_t) {
        m_callbacks.CaptureFrameCallback(frame, formatSize, m_capture.PreviewRate);
    });
    // The user's picture is saved only when FrameCap is not already set, so a second start does
    // not save FrameCap over it.
    if (m_display.KaraokeBackPicture != FrameCap) {
        m_state.SavedBackPicture = m_display.KaraokeBackPicture;
        m_display.KaraokeBackPicture = FrameCap;
    }
    // The live background captures no sound.
    m_device->CaptureAudio = false;
    m_callbacks.resetThrottles();
    m_pendingCaptureAction = LiveBackgroundCapture;
    // The start waits ActionDelayMs on timAction, so this click handler returns first.
    timAction->start(ActionDelayMs);
}

void Recorder::stopLiveBackground()
{
    m_device->CaptureAbort();
    // The abort's events run before the stream callback is removed and the saved picture is
    // restored.
    QCoreApplication::processEvents();
    m_device->OnVideoStream(nullptr);
    m_display.KaraokeBackPicture = m_state.SavedBackPicture;
    if (m_services.reinitLyricWindow)
        m_services.reinitLyricWindow();
    setEnabled({Control::chkPreview, Control::chkVideo, Control::chkAudio}, true);
}

// ---- recording ----

bool Recorder::SyncRecordStart()
{
    if (!isTicked(Control::chkSync) || !isEnabled(Control::cmdRec))
        return false;
    // A song's start waits on no question: a recording kept after a failed save stays for the
    // host's Save or Rec. Red without a beep, as the song begins.
    if (m_unsaved.keptAfterFailure() && m_capture.CapSave != 0) {
        setStatus(GetMessageText(MessageNumber::SyncKeepsUnsavedRecording), QBLightRed);
        return false;
    }
    // This flag is true only during this call, so startAudioRecording shows an unknown-encoder
    // notice in the progress line instead of a message box.
    m_startingWithSong = true;
    cmdRec_Click();
    m_startingWithSong = false;
    return true;
}

bool Recorder::SyncRecordStop()
{
    if (!isTicked(Control::chkSync) || !isEnabled(Control::cmdStop))
        return false;
    cmdStop_Click();
    return true;
}

void Recorder::cmdRec_Click()
{
    // The new recording takes the place of the one waiting unsaved, unless a save of that one
    // failed: it is offered once more, and Rec goes on once it is saved or let go.
    if (m_unsaved.keptAfterFailure() && !ReleaseRecording())
        return;
    if (m_state.RecordMode != 1)
        startCapture();
    else
        startAudioRecording();
}

void Recorder::startCapture()
{
    if (m_state.CaptureActive || !m_device)
        return;
    setEnabled({Control::cmdRec}, false);
    setEnabled({Control::cmdStop}, true);
    setEnabled({Control::chkPreview, Control::chkKarView, Control::chkSync, Control::chkVideo,
                Control::chkAudio},
               false);
    m_state.CaptureError = false;
    setEnabled({Control::cmdSave}, false);
    // The capture will write over the work file, so nothing waits unsaved after this.
    m_unsaved.dropped(); // the capture writes over the work file
    UpdatePhotoButton();
    // A rate of 0 or below falls back to 15 frames per second.
    m_device->FrameRate = m_capture.CaptureRate > 0 ? m_capture.CaptureRate : 15;
    // This is MaxTime × rate × 60. For example, 10 at 15 fps gives 9,000, which is raised to
    // MinimumIndexSize (27,000).
    m_device->IndexSize =
        std::max<long>(long(m_capture.MaxTime) * m_device->FrameRate * 60, MinimumIndexSize);
    // Any earlier run is aborted, and its events settle before the new parameters are set.
    m_device->CaptureAbort();
    QCoreApplication::processEvents();
    m_device->CaptureAudio = m_capture.AudioCapture;
    m_device->AudioBufferSize = m_capture.AudioBufferSize;
    m_device->LimitEnabled = true;
    // This is MaxTime × 60, so 10 gives a limit of 600.
    m_device->TimeLimit = long(m_capture.MaxTime) * 60;
    m_pendingCaptureAction = FileCapture;
    timAction->start(ActionDelayMs);
}

void Recorder::startAudioRecording()
{
    const QString open = QStringLiteral("open new type waveaudio alias ") + Alias;
    const QString close = QStringLiteral("close ") + Alias;
    m_audio.sendString(open);
    m_audio.sendString(close); // removes the work file of the recording before
    m_unsaved.dropped();
    // The encoder is chosen again for each recording.
    m_encoder = AudioEncoderChoice::from(m_capture.AudioEncoder, m_capture.AudioEncoderParam);
    m_progress.clear();
    m_encoderNotice.clear();
    m_closeNotice.clear();
    if (!m_encoder.known) {
        const QString notice = GetMessageText(MessageNumber::UnknownAudioEncoder)
                                   .arg(AudioEncoderChoice::programName(m_capture.AudioEncoder));
        // A song that starts the recording does not wait for a box: the progress line tells.
        if (m_startingWithSong)
            m_encoderNotice = notice;
        else
            MessageBoxes::instance().show(notice, QString::fromUtf8(AppTitle),
                                          MessageBoxes::Information, MessageBoxes::Ok, true);
    }
    m_audio.setEncoder(m_encoder);
    // A failure unticks chkAudio through SendAudioCommand, and the close releases whatever the
    // open left.
    if (SendAudioCommand(open) != 0) {
        m_audio.sendString(close);
        return;
    }
    m_audio.sendString(QStringLiteral("seek %1 to start").arg(Alias));
    const WaveFormat &f = m_state.AudioFormat.format;
    // Bytes per second is derived as blockAlign × samplesPerSec. For 16-bit stereo at 22,050 Hz,
    // that is 4 × 22,050 = 88,200.
    const QString set =
        QStringLiteral("set %1 alignment %2 bitspersample %3 samplespersec %4 channels %5 "
                       "bytespersec %6")
            .arg(Alias)
            .arg(f.blockAlign)
            .arg(f.bitsPerSample)
            .arg(f.samplesPerSec)
            .arg(f.channels)
            .arg(std::uint64_t(f.blockAlign) * f.samplesPerSec);
    // A failed format setting shows a fixed message instead of the device's result and closes the
    // device.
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
    setEnabled({Control::cmdRec}, false);
    setEnabled({Control::cmdStop}, true);
    setEnabled({Control::chkSync, Control::chkVideo, Control::chkAudio}, false);
    m_state.CaptureError = false;
    setEnabled({Control::cmdSave}, false);
    // The status timer and the pump both run until cmdStop_Click.
    timStatus->start(StatusIntervalMs);
    m_pump->start(PumpIntervalMs);
}

void Recorder::installCaptureCallbacks()
{
    // The yield callback is installed only when the live background is off.
    if (!m_state.CaptureBackground)
        m_device->OnYield([this] { m_callbacks.CaptureYieldCallback(); });
    m_device->OnError(
        [this](int id, const QString &text) { m_callbacks.CaptureErrorCallback(id, text); });
    m_device->OnStatus(
        [this](int id, const QString &text) { m_callbacks.CaptureStatusCallback(id, text); });
}

void Recorder::removeCaptureCallbacks()
{
    if (!m_device)
        return;
    m_device->OnStatus(nullptr);
    m_device->OnYield(nullptr);
    m_device->OnError(nullptr);
}

void Recorder::timAction_Timer()
{
    // The timer is stopped at once, so each start acts only once.
    timAction->stop();
    if (!m_device)
        return;
    if (m_pendingCaptureAction == LiveBackgroundCapture) {
        m_device->CaptureSequenceNoFile();
    } else if (m_pendingCaptureAction == FileCapture) {
        // The callbacks and fresh throttles are in place before CaptureActive is set and the
        // capture starts, so the first status passes and no event is dropped.
        installCaptureCallbacks();
        m_callbacks.resetThrottles();
        m_state.CaptureActive = true;
        m_device->CaptureSequence(QString());
    }
}

void Recorder::timStatus_Timer()
{
    QString bytes, ms;
    // The length is read twice, first in bytes and then in milliseconds, with the time format
    // switched before each query. Only the first query's error is acted on.
    m_audio.sendString(QStringLiteral("set %1 time format bytes").arg(Alias));
    const int error = m_audio.sendString(QStringLiteral("status %1 length").arg(Alias), &bytes);
    m_audio.sendString(QStringLiteral("set %1 time format ms").arg(Alias));
    m_audio.sendString(QStringLiteral("status %1 length").arg(Alias), &ms);
    const QLocale numbers = hostLocale();
    // For example, 1,536,000 bytes and 8,000 ms show as 1500 and 8, formatted in the host's
    // locale.
    m_progress = GetMessageText(MessageNumber::AudioRecordingProgress)
                     .arg(numbers.toString(qRound64(bytes.toDouble() / 1024)),
                          numbers.toString(qRound64(ms.toDouble() / 1000)));
    showProgress();
    if (error == WaveAudioDevice::WavLimitReached) {
        cmdStop_Click();
        ShowStatusError(GetMessageText(error));
    } else if (error != 0) {
        cmdStop_Click(); // the encoder has failed: stop and say why
    }
}

void Recorder::showProgress()
{
    QStringList lines;
    // The progress line, the encoder notice and the close notice each get their own line; empty
    // ones are skipped.
    for (const QString &line : {m_progress, m_encoderNotice, m_closeNotice})
        if (!line.isEmpty())
            lines << line;
    ShowStatusInfo(lines.join(QLatin1Char('\n')));
}

void Recorder::cmdStop_Click()
{
    m_closeNotice.clear();
    clearStatus();
    timStatus->stop();
    m_pump->stop();
    setEnabled({Control::cmdStop}, false);
    setEnabled({Control::cmdRec, Control::chkSync, Control::chkAudio}, true);
    m_state.Recording = false;
    if (m_state.RecordMode == 1) {
        // The video box comes back only when capture drivers exist.
        if (captureDriverCount() > 0)
            setEnabled({Control::chkVideo}, true);
        const int stopped = m_audio.sendString(QStringLiteral("stop ") + Alias);
        // Only success or a full disk leaves a recording waiting, and finished is told whether the
        // stop fully succeeded.
        if (stopped == 0 || stopped == WaveAudioDevice::DiskFull)
            m_unsaved.finished(stopped == 0);
        setEnabled({Control::cmdSave}, m_unsaved.waiting());
        if (stopped == WaveAudioDevice::DiskFull) {
            // What reached the disk waits for Save, to a disk with room.
            MessageBoxes::instance().show(
                GetMessageText(MessageNumber::RecordingDiskFull).arg(m_audio.workFolder()),
                QString::fromUtf8(AppTitle), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        } else if (stopped != 0) {
            setTicked(Control::chkAudio, false);
            ShowStatusError(GetMessageText(stopped));
            m_audio.sendString(QStringLiteral("close ") + Alias);
        } else if (!m_state.CaptureError && m_capture.CapSave >= 2) {
            cmdSave_Click();
        }
        return;
    }
    setEnabled({Control::cmdSave}, true);
    // The stop is requested only for an active capture without an error. RecordingEnded follows
    // when the capture reports that it has ended.
    if (m_device && m_state.CaptureActive && !m_state.CaptureError) {
        m_device->CaptureStop();
        setBusy(true);
        ShowStatusInfo(GetMessageText(MessageNumber::CaptureFileFinishing));
    }
}

void Recorder::showFinishing()
{
    if (MainFrame *frame = neighbours().frame)
        frame->setFrameEnabled(false);
    setBusy(true);
}

void Recorder::abortCapture()
{
    if (m_device)
        m_device->CaptureAbort();
}

void Recorder::drawLiveFrame(const QImage &frame, int formatSize)
{
    if (m_live)
        m_live->draw(frame, formatSize);
}

void Recorder::RecordingEnded()
{
    // This runs once per capture: only while the capture is active or after an error.
    if (!m_state.CaptureActive && !m_state.CaptureError)
        return;
    m_state.CaptureActive = false;
    setEnabled({Control::cmdStop}, false);
    setEnabled({Control::cmdRec, Control::chkSync, Control::chkAudio, Control::cmdSave,
                Control::chkPreview, Control::chkKarView, Control::chkVideo},
               true);
    m_unsaved.finished();
    m_state.Recording = false;
    if (MainFrame *frame = neighbours().frame)
        frame->setFrameEnabled(true);
    setBusy(false);
    removeCaptureCallbacks();
    UpdatePhotoButton();
    // An automatic save can run here, before the live background is restarted below.
    if (!m_state.CaptureError && m_capture.CapSave >= 2)
        cmdSave_Click();
    // Unticking stops the live background. It is ticked again only if Save is disabled, that is,
    // if nothing waits to be saved, so it restarts without a question.
    if (m_state.CaptureBackground) {
        setTicked(Control::chkKarView, false);
        if (!isEnabled(Control::cmdSave))
            setTicked(Control::chkKarView, true);
    }
}

// ---- files ----

QString Recorder::personalFolder() const
{
    // With no personal folder set, Audio-Video in the program folder is used. The folder is
    // created if it is missing.
    QString folder = sharedState().library.PersonalFolder;
    if (folder.isEmpty())
        folder = AppFolder::path() + QStringLiteral("Audio-Video");
    folder = withSlash(folder);
    QDir().mkpath(folder);
    return folder;
}

void Recorder::refreshFileListIfPersonal()
{
    const QString current = sharedState().library.CurrentFolder;
    // Both paths end in a slash before they are compared.
    if (current.isEmpty() || withSlash(current) != personalFolder())
        return;
    if (LibraryServices *library = neighbours().library)
        library->FillFileList();
}

void Recorder::cmdSave_Click()
{
    saveRecording();
}

Recorder::SaveEnd Recorder::saveRecording()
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
    // Automatic saves take the first unused name. Otherwise a dialog asks for one, and a cancelled
    // dialog keeps the recording.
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

    emit writingFile(true);
    QString reason;
    // A failed video save gives the fixed number 1338; audio gives the device's own result.
    const int error = video ? (m_device->SaveCaptureAs(file, &reason) ? 0 : 1338)
                            : m_audio.sendString(QStringLiteral("save %1 %2").arg(Alias, file));
    emit writingFile(false);
    if (error != 0) {
        if (!m_unsaved.waiting()) { // there was nothing to save
            ShowStatusError(GetMessageText(error));
            return SaveEnd::Kept;
        }
        // The recording stays in its work file; the next save asks where to put it.
        m_unsaved.saveFailed();
        // For audio, the device's failure reason replaces the one from the video path.
        if (!video)
            reason = m_audio.failureReason();
        if (reason.isEmpty())
            reason = GetMessageText(error);
        ShowStatusError(GetMessageText(MessageNumber::RecordingKept).arg(file, reason));
        return SaveEnd::Kept;
    }
    m_unsaved.saved();
    // After a saved copy, the sound device is closed, which lets its work file go.
    if (!video)
        m_audio.sendString(QStringLiteral("close ") + Alias);
    setEnabled({Control::cmdSave}, false);
    refreshFileListIfPersonal();
    ShowStatusInfo(GetMessageText(1339) + file);
    return SaveEnd::Saved;
}

void Recorder::cmdPhoto_Click()
{
    const QString base = DefaultRecordFileName(m_services.now());
    bool saved = false;
    QString file;
    // With the live background on, the snapshot is picWork itself, written as a BMP to an unused
    // name.
    if (m_state.CaptureBackground) {
        file = unusedFileName(personalFolder(), base, QStringLiteral("BMP"));
        QSaveFile bitmap(file);
        QString reason;
        saved = saveImageWhole(bitmap, picWork.image(), "BMP", reason);
        if (saved)
            refreshFileListIfPersonal();
    } else {
        // Without SavePhoto, every photo overwrites WorkPhoto.BMP in the program folder.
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

void Recorder::cmdOptions_Click()
{
    // While a capture or sound recording runs, Options opens the recording mixer instead.
    const bool running = (m_device && m_state.CaptureActive) || m_state.Recording;
    if (running) {
        m_services.core.OpenRecordingMixer();
        return;
    }
    // A nonzero OptionsCaller makes chkVideo_Click and connectDriver treat later box changes as
    // coming from the options.
    coreState().OptionsCaller = 4;
    if (OptionsServices *options = neighbours().options)
        options->frmOptions_Show();
}

// ---- closing ----

bool Recorder::refusesClose()
{
    // A capture in progress refuses the close with a message box.
    if (m_device && m_device->CapturingNow()) {
        MessageBoxes::instance().show(GetMessageText(1340), QString::fromUtf8(AppTitle),
                                      MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        return true;
    }
    if (m_state.Recording) {
        // The recording goes on; the line under its progress tells why nothing closed.
        m_closeNotice = GetMessageText(MessageNumber::StopRecordingToClose);
        showProgress();
    }
    // A sound recording in progress also refuses the close, showing only the line under its
    // progress.
    return m_state.Recording;
}

bool Recorder::Form_QueryUnload()
{
    // The window closes only when nothing runs and the waiting recording has been saved or let go.
    return !refusesClose() && ReleaseRecording();
}
