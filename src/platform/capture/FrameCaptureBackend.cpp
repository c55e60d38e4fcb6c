/*
 * Implements the camera-independent backend calls on top of CaptureRun: it keeps what the caller
 * sets (capture file, tags, sound format, setup, JPEG quality, callbacks) and copies it into a new
 * CaptureRun when a sequence starts. Events raised on the run's thread go through post(), which
 * queues them on m_receiver's thread and stamps them with a generation number. startCapture raises
 * that number, so calls still queued from an earlier run are skipped. The run and its sound source
 * are owned together and released source first. The preview is a timer that repaints a QLabel in
 * the given window from the subclass's newestFrame.
 */
#include "platform/capture/FrameCaptureBackend.h"

#include "platform/SaveImageFile.h"
#include "platform/shell/SafeCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

FrameCaptureBackend::FrameCaptureBackend(Clock &clock, SoundSourceFactory sound)
    : m_clock(clock), m_soundFactory(std::move(sound))
{
    // The slot is tied to m_receiver, so timer ticks run on m_receiver's thread and stop being
    // delivered once m_receiver is destroyed with the backend.
    QObject::connect(&m_previewTimer, &QTimer::timeout, &m_receiver, [this] { paintPreview(); });
}

FrameCaptureBackend::~FrameCaptureBackend()
{
    // The subclass has ended any capture (endCapture()) before its frame source went away.
    releaseRun();
}

// Abort finishes the file without a summary. The run and its source are then destroyed, and the
// timer stops so paintPreview no longer asks a disconnected camera for frames.
void FrameCaptureBackend::endCapture()
{
    if (m_run)
        m_run->abort();
    releaseRun();
    m_previewTimer.stop();
}

// The source goes first, while the run object still exists, so anything the source hands on as it
// stops still reaches a live run.
void FrameCaptureBackend::releaseRun()
{
    m_sound.reset();
    m_run.reset();
}

// The generation is read now and compared when the queued call runs. Example: a progress status
// queued at generation 3 that runs after a new capture raised the counter to 4 is dropped. The
// shared_ptr copy lets the check run without touching the counter through the backend.
void FrameCaptureBackend::post(std::function<void()> call)
{
    const int generation = m_generation->load();
    auto current = m_generation;
    QMetaObject::invokeMethod(
        &m_receiver,
        [call = std::move(call), generation, current] {
            if (current->load() == generation)
                call();
        },
        Qt::QueuedConnection);
}

void FrameCaptureBackend::reportError(int id, const QString &text)
{
    // m_onError is read only when the queued call runs, so a callback set after the report still
    // receives it.
    post([this, id, text] {
        if (m_onError)
            m_onError(id, text);
    });
}

void FrameCaptureBackend::reportStatus(int id, const QString &text)
{
    post([this, id, text] {
        // A source with a thread of its own is stopped here, on the thread that started it.
        if (id == CaptureStatusId::Ended && m_run && !m_run->running())
            m_sound.reset();
        if (m_onStatus)
            m_onStatus(id, text);
    });
}

// The old label goes even when the new window is null. With no window there is no label, and
// paintPreview returns early.
void FrameCaptureBackend::setPreviewWindow(QWidget *window)
{
    delete m_previewLabel.data();
    m_window = window;
    if (window) {
        m_previewLabel = new QLabel(window);
        m_previewLabel->setGeometry(window->rect());
        m_previewLabel->setScaledContents(m_previewScale);
        m_previewLabel->show();
    }
}

// Each setter replaces the stored callback and always succeeds. Posted reports read the member
// when they run, so a replacement also applies to calls already queued.
bool FrameCaptureBackend::setCallbackOnError(CaptureErrorCallback callback)
{
    m_onError = std::move(callback);
    return true;
}
bool FrameCaptureBackend::setCallbackOnStatus(CaptureStatusCallback callback)
{
    m_onStatus = std::move(callback);
    return true;
}
bool FrameCaptureBackend::setCallbackOnYield(CaptureYieldCallback callback)
{
    m_onYield = std::move(callback);
    return true;
}
bool FrameCaptureBackend::setCallbackOnFrame(CaptureFrameCallback callback)
{
    m_onFrame = std::move(callback);
    return true;
}
bool FrameCaptureBackend::setCallbackOnVideoStream(CaptureVideoStreamCallback callback)
{
    m_onVideoStream = std::move(callback);
    return true;
}
bool FrameCaptureBackend::setCallbackOnCapControl(CaptureControlCallback callback)
{
    m_onCapControl = std::move(callback);
    return true;
}

// An empty name is refused and the previous name is kept.
bool FrameCaptureBackend::fileSetCaptureFile(const QString &name)
{
    if (name.isEmpty())
        return false;
    m_captureFile = name;
    return true;
}

// This is refused while a run is writing. O_TRUNC empties any existing file, so bytes 0 leaves an
// empty file. Otherwise posix_fallocate reserves that many bytes, and its error result makes the
// call fail.
bool FrameCaptureBackend::fileAlloc(std::int64_t bytes)
{
    if (m_captureFile.isEmpty() || bytes < 0 || (m_run && m_run->running()))
        return false;
    const QByteArray path = QFile::encodeName(m_captureFile);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = bytes == 0 || ::posix_fallocate(fd, 0, bytes) == 0;
    ::close(fd);
    return ok;
}

// reason is written only on failure. EBUSY is used while a run is writing, so the file being
// captured is never copied half-done.
bool FrameCaptureBackend::fileSaveAs(const QString &name, QString &reason)
{
    // A copy beside the target, renamed over it once whole: no half-written file.
    const int error =
        m_run && m_run->running()
            ? EBUSY
            : copyFileThroughWorkFile(m_captureFile, name, true, CopyPermissions::OfNewFile);
    if (error != 0)
        reason = QString::fromLocal8Bit(std::strerror(error));
    return error == 0;
}

// Any other chunk id is refused. The raw bytes wait here until the next capture start, which
// converts them and clears them.
bool FrameCaptureBackend::fileSetInfoChunk(const InfoChunk &chunk)
{
    // The file's writer knows these two as its copyright and artist tags.
    if (chunk.id == "ICOP")
        m_copyright = chunk.data;
    else if (chunk.id == "IART")
        m_artist = chunk.data;
    else
        return false;
    return true;
}

// This is false before the camera has delivered a picture. The frame is converted to 24-bit RGB
// for the BMP, and the failure text from saveImageWhole is discarded.
bool FrameCaptureBackend::fileSaveDIB(const QString &name)
{
    QImage frame;
    std::uint64_t serial = 0;
    if (!newestFrame(frame, serial) || frame.isNull())
        return false;
    QSaveFile file(name);
    QString reason;
    return saveImageWhole(file, frame.convertToFormat(QImage::Format_RGB888), "BMP", reason);
}

// A format that is not usable PCM is refused, and the previous format stays.
bool FrameCaptureBackend::setAudioFormat(const WaveFormat &format)
{
    if (!format.isUsablePcm())
        return false;
    m_soundFormat = format;
    return true;
}

// This always returns the header size, whatever format is stored.
int FrameCaptureBackend::getAudioFormat(WaveFormat &format)
{
    format = m_soundFormat;
    return WaveFormat::HeaderBytes;
}

// This returns 0 while no camera is connected, so getVideoFormatSize also gives 0 then.
int FrameCaptureBackend::getVideoFormat(VideoFormat &format)
{
    return currentVideoFormat(format) ? format.formatSize : 0;
}

int FrameCaptureBackend::getVideoFormatSize()
{
    VideoFormat format;
    return getVideoFormat(format);
}

// Cancel keeps the current quality. A chosen value is clamped: 150 becomes 100 and 0 becomes 1.
bool FrameCaptureBackend::dlgVideoCompression()
{
    if (!m_qualityChooser)
        return false;
    const std::optional<int> quality = m_qualityChooser(m_quality);
    if (!quality)
        return false;
    m_quality = std::clamp(*quality, 1, 100);
    return true;
}

// With no rate set yet, the timer interval is 0, so turning preview on only records the flag. A
// later previewRate starts the timer.
bool FrameCaptureBackend::preview(bool on)
{
    m_previewOn = on;
    if (on && m_previewTimer.interval() > 0)
        m_previewTimer.start();
    else
        m_previewTimer.stop();
    return true;
}

// A zero or negative interval is refused. start() also restarts a running timer with the new
// interval.
bool FrameCaptureBackend::previewRate(int intervalMs)
{
    if (intervalMs <= 0)
        return false;
    m_previewTimer.setInterval(intervalMs);
    if (m_previewOn)
        m_previewTimer.start();
    return true;
}

// This applies to the current label and, through m_previewScale, to labels made later by
// setPreviewWindow.
bool FrameCaptureBackend::previewScale(bool on)
{
    m_previewScale = on;
    if (m_previewLabel)
        m_previewLabel->setScaledContents(on);
    return true;
}

// Each tick repaints, even when the serial has not changed. The geometry is refreshed every time
// so the label follows window resizes.
void FrameCaptureBackend::paintPreview()
{
    if (!m_previewLabel || !m_window)
        return;
    QImage frame;
    std::uint64_t serial = 0;
    if (!newestFrame(frame, serial) || frame.isNull())
        return;
    m_previewLabel->setGeometry(m_window->rect());
    m_previewLabel->setPixmap(QPixmap::fromImage(frame));
}

// This is false without a camera. The counters come from the last run, even a finished one, and
// are zero when there is none. The rest comes from the backend's own state.
bool FrameCaptureBackend::getStatus(CaptureStatus &status)
{
    VideoFormat format;
    if (!currentVideoFormat(format))
        return false;
    status = m_run ? m_run->progress() : CaptureStatus{};
    status.imageWidth = format.width;
    status.imageHeight = format.height;
    status.liveWindow = m_previewOn;
    status.scale = m_previewScale;
    status.audioHardware = hasSoundSource();
    status.captureFileExists = QFileInfo(m_captureFile).isFile();
    return true;
}

// Unlike the run's events, m_onFrame is called at once on the caller's thread, not posted.
bool FrameCaptureBackend::grabFrame()
{
    QImage frame;
    std::uint64_t serial = 0;
    if (!newestFrame(frame, serial) || frame.isNull())
        return false;
    if (m_onFrame)
        m_onFrame(frame);
    return true;
}

bool FrameCaptureBackend::captureSequence()
{
    return startCapture(true);
}

bool FrameCaptureBackend::captureSequenceNoFile()
{
    return startCapture(false);
}

// Starting is refused while a run is writing. A finished run is released first.
bool FrameCaptureBackend::startCapture(bool toFile)
{
    VideoFormat format;
    if (!currentVideoFormat(format) || (m_run && m_run->running()))
        return false;
    releaseRun();
    // This happens before the file check, so even a start that fails drops the old run's queued
    // reports.
    ++*m_generation; // what the last capture still has queued is dropped
    if (toFile && m_captureFile.isEmpty())
        return false;

    CaptureRun::Settings settings;
    settings.clock = &m_clock;
    settings.setup = m_setup;
    settings.toFile = toFile;
    settings.file.path = m_captureFile;
    settings.file.width = format.width;
    settings.file.height = format.height;
    settings.file.quality = m_quality;
    // Tags end with their NUL, which the file writer adds itself.
    settings.file.copyright = QString::fromLatin1(m_copyright.left(m_copyright.indexOf('\0')));
    settings.file.artist = QString::fromLatin1(m_artist.left(m_artist.indexOf('\0')));
    settings.sound = m_soundFormat;
    settings.texts = m_texts;
    // The tags apply to this one capture. Later captures get none unless they are set again.
    m_copyright.clear();
    m_artist.clear();
    // Sound is recorded only for file captures with captureAudio set and a factory present, so
    // captureSequenceNoFile never records sound.
    m_sound = toFile && m_setup.captureAudio && m_soundFactory ? m_soundFactory(m_setup) : nullptr;

    // The size is fixed for the run here, so the run's thread never asks the camera for its
    // format.
    const int formatSize = format.formatSize;
    CaptureRun::Events events;
    events.status = [this](int id, const QString &text) { reportStatus(id, text); };
    events.error = [this](int id, const QString &text) { reportError(id, text); };
    // The events are called on the run's thread, so each one only posts its callback to
    // m_receiver's thread.
    events.yield = [this] {
        post([this] {
            if (m_onYield)
                m_onYield();
        });
    };
    events.frame = [this, formatSize](const QImage &frame, std::int64_t timeMs) {
        post([this, frame, formatSize, timeMs] {
            if (m_onVideoStream)
                m_onVideoStream(frame, formatSize, timeMs);
        });
    };
    // The run reads frames through the backend itself, that is, the subclass's newestFrame.
    FrameSource &frames = *this;
    m_run = std::make_unique<CaptureRun>(settings, frames, m_sound.get(), events);
    // start() has already sent an error event when it fails. The run and its source are released
    // so nothing half-started remains.
    if (!m_run->start()) {
        releaseRun();
        return false;
    }
    return true;
}

bool FrameCaptureBackend::captureSetSetup(const CaptureSetup &setup)
{
    m_setup = setup;
    return true;
}

bool FrameCaptureBackend::captureGetSetup(CaptureSetup &setup)
{
    setup = m_setup;
    return true;
}

bool FrameCaptureBackend::captureStop()
{
    if (!m_run)
        return false;
    // Draining before stop hands the source's waiting blocks to the run before it finishes and
    // sums up the file.
    if (m_sound && m_run->running())
        m_sound->drain();
    m_run->stop();
    m_sound.reset();
    return true;
}

// Unlike captureStop, nothing is drained. The run object is kept so getStatus still shows its
// counters until the next start.
bool FrameCaptureBackend::captureAbort()
{
    if (!m_run)
        return false;
    m_run->abort();
    m_sound.reset();
    return true;
}
