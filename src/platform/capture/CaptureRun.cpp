/*
 * Runs one capture. start() opens the AVI encoder and the sound source, then starts a thread that
 * runs loop(). Once per frame period on the settings' clock, the loop takes the camera's newest
 * frame, or repeats the last one as a dropped frame. It writes that frame and the sound up to the
 * same moment, and reports through Events. stop() and abort() set m_end under m_mutex, wake the
 * clock and join the thread. m_mutex guards the counters that progress() reads, while m_soundMutex
 * guards the PCM that the source callback appends. finish() closes the file and sends the summary
 * and Ended statuses.
 */
#include "platform/capture/CaptureRun.h"

#include "platform/guarded/ThreadStart.h"

#include <cmath>

namespace {

constexpr std::int64_t MicrosPerSecond = 1000000;

} // namespace

CaptureRun::CaptureRun(Settings settings, FrameSource &frames, AudioRecordSource *sound,
                       Events events)
    : m_settings(std::move(settings)), m_frames(frames), m_sound(sound), m_events(std::move(events))
{
}

// Aborting joins the thread before the members it uses are destroyed; after an earlier stop it
// only returns.
CaptureRun::~CaptureRun()
{
    abort();
}

bool CaptureRun::start()
{
    const CaptureSetup &setup = m_settings.setup;
    // Sound is recorded only to a file, only when the setup asks for it, and only with a source
    // given.
    m_withSound = m_settings.toFile && setup.captureAudio && m_sound;
    if (m_settings.toFile) {
        AviFileEncoder::Settings file = m_settings.file;
        // The period and the queue are kept at least 1, so a zero setup value cannot stall the
        // encoder's timing.
        file.microSecPerFrame = std::max<std::uint32_t>(1, setup.microSecPerFrame);
        file.queuedFrames = int(std::max<std::uint32_t>(1, setup.numVideoRequested));
        file.withSound = m_withSound;
        file.sound = {int(m_settings.sound.samplesPerSec), m_settings.sound.bitsPerSample,
                      m_settings.sound.channels};
        if (!m_encoder.open(file)) {
            m_events.error(FileNotWritten, file.path + ": " + m_encoder.error());
            return false;
        }
    }
    if (m_withSound) {
        // The callback only appends under m_soundMutex, on whatever thread the source delivers;
        // its frame count is ignored, because writeSound derives frames from bytes divided by
        // blockAlign.
        const bool started = m_sound->start(m_settings.sound, [this](const QByteArray &pcm, int) {
            std::lock_guard lock(m_soundMutex);
            m_pendingSound += pcm;
        });
        if (!started) {
            m_events.error(SoundFailed, QString());
            // A source that fails to start still leaves the opened file closed.
            m_encoder.finish();
            return false;
        }
    }
    m_events.status(CaptureStatusId::Started,
                    m_settings.toFile ? m_settings.texts.capturingTo.arg(m_settings.file.path)
                                      : m_settings.texts.capturingWithoutFile);
    // Set before the thread starts, so progress() reports capturing from the first tick.
    m_running = true;
    // Attached before the thread exists, so a wake from requestEnd always has a target.
    m_settings.clock->attach(m_wake);
    if (startThread(m_thread, [this] { loop(); }))
        return true;
    // The system has no thread to spare: nothing is recorded, and the file is closed whole.
    m_running = false;
    m_settings.clock->detach(m_wake);
    if (m_withSound)
        m_sound->stop();
    m_encoder.finish();
    m_events.error(NoThread, QString());
    return false;
}

void CaptureRun::requestEnd(End how)
{
    {
        // The first request wins: a stop after an abort stays an abort; the wake is sent under
        // m_mutex, the lock the loop holds while it checks m_end.
        std::lock_guard lock(m_mutex);
        if (m_end == End::None)
            m_end = how;
        m_settings.clock->wake(m_wake);
    }
    // The join happens outside the lock, because the loop needs m_mutex to finish; when the thread
    // was never started or is already joined, the call returns at once.
    if (m_thread.joinable())
        m_thread.join();
}

void CaptureRun::stop()
{
    requestEnd(End::Stop);
}

void CaptureRun::abort()
{
    requestEnd(End::Abort);
}

CaptureStatus CaptureRun::progress() const
{
    std::lock_guard lock(m_mutex);
    CaptureStatus s;
    s.capturingNow = m_running.load();
    s.currentVideoFrame = std::uint32_t(m_framesDone);
    s.currentVideoFramesDropped = std::uint32_t(m_dropped);
    // Microseconds become milliseconds: 1,500,000 gives 1500.
    s.currentTimeElapsedMS = std::uint32_t(m_elapsedUs / 1000);
    s.currentWaveSamples = std::uint32_t(m_soundWritten);
    return s;
}

void CaptureRun::writeSound(std::int64_t upToFrames, bool pad)
{
    // Example at 44100 Hz with blockAlign 4: if upToFrames is 4410 with none written and 8000
    // bytes (2000 frames) pending, 2000 frames are taken; without pad the rest waits for later,
    // while with pad 2410 × 4 bytes of silence are added.
    const int align = m_settings.sound.blockAlign;
    QByteArray block;
    {
        std::lock_guard lock(m_soundMutex);
        const std::int64_t wanted = upToFrames - m_soundWritten;
        if (wanted <= 0)
            return;
        const std::int64_t have = m_pendingSound.size() / align;
        const std::int64_t take = std::min(wanted, have);
        block = m_pendingSound.left(int(take * align));
        m_pendingSound.remove(0, int(take * align));
        if (pad && take < wanted) // 8-bit PCM is unsigned: its silence is 0x80
            block.append(QByteArray(int((wanted - take) * align),
                                    m_settings.sound.bitsPerSample == 8 ? char(0x80) : char(0)));
    }
    // Empty when nothing was pending and no padding was asked for.
    if (block.isEmpty())
        return;
    const int frames = int(block.size() / align);
    // Written outside m_soundMutex, so the source's callback is not held up by file writes.
    m_encoder.addSound(block.constData(), frames);
    std::lock_guard lock(m_mutex);
    m_soundWritten += frames;
}

void CaptureRun::loop()
{
    Clock &clock = *m_settings.clock;
    const CaptureSetup &setup = m_settings.setup;
    // E.g. 66667 µs, about 15 frames a second.
    const std::int64_t period = std::max<std::uint32_t>(1, setup.microSecPerFrame);
    const std::int64_t limitUs =
        setup.limitEnabled && setup.timeLimit > 0 ? setup.timeLimit * MicrosPerSecond : -1;
    const ClockMicros start = clock.now();
    const int rate = int(m_settings.sound.samplesPerSec);
    // Sound frames due at time `us`: at 44100 Hz, 66667 µs gives llround(2940.01), which is 2940.
    auto soundFramesAt = [&](std::int64_t us) {
        return std::llround(double(us) * rate / MicrosPerSecond);
    };
    QImage last;
    std::uint64_t lastSerial = 0;
    bool haveFrame = false;
    std::int64_t nextStatusUs = MicrosPerSecond;
    End end = End::None;
    QString cameraError;

    std::unique_lock lock(m_mutex);
    for (std::int64_t k = 0;; ++k) {
        // Deadlines count from the start rather than from the last wake, so late ticks do not add
        // up to drift.
        const ClockMicros deadline = start + k * period;
        // Loops because a wake can come before the deadline; the loop leaves on the deadline or on
        // an end request.
        while (m_end == End::None && clock.now() < deadline)
            clock.sleepUntil(lock, m_wake, deadline);
        if (m_end != End::None) {
            end = m_end;
            break;
        }
        // Example: with a 2 s limit and a 66667 µs period, k = 30 reaches 2,000,010 µs, so frames
        // 0 to 29 are recorded.
        if (limitUs >= 0 && k * period >= limitUs) {
            end = End::Stop;
            break;
        }
        // Unlocked while pulling, fetching, encoding and calling back, so requestEnd and
        // progress() are not blocked.
        lock.unlock();
        if (m_withSound)
            m_sound->pull();
        QImage image;
        std::uint64_t serial = 0;
        if (!m_frames.newestFrame(image, serial)) {
            m_events.error(CameraLost, QString());
            lock.lock();
            end = End::Abort;
            break;
        }
        // The first non-null frame is fresh whatever its serial; after that, only a new serial is
        // fresh.
        const bool fresh = !image.isNull() && (!haveFrame || serial != lastSerial);
        if (fresh) {
            last = image;
            lastSerial = serial;
            haveFrame = true;
        } else if (last.isNull()) {
            // With no frame yet, a black picture at the file's size still fills each tick and
            // counts as dropped.
            last = QImage(m_settings.file.width, m_settings.file.height, QImage::Format_RGB32);
            last.fill(Qt::black);
        }
        QString writeError;
        if (m_settings.toFile) {
            m_encoder.addFrame(last);
            if (m_withSound)
                writeSound(soundFramesAt((k + 1) * period), false);
            // Collects the encoder errors from both the frame write and the sound write.
            writeError = m_encoder.takeError();
        }
        // The frame's start time in milliseconds; frames are delivered even without a file.
        m_events.frame(last, k * period / 1000);
        if (m_settings.toFile)
            m_events.yield();
        lock.lock();
        m_framesDone = k + 1;
        // A repeated or substitute frame counts as dropped.
        m_dropped += fresh ? 0 : 1;
        m_elapsedUs = (k + 1) * period;
        if (!writeError.isEmpty()) {
            // Marked so that finish() does not report the same file failure again; the lock is
            // released around the callback.
            m_fileErrorReported = true;
            lock.unlock();
            m_events.error(FileNotWritten, m_settings.file.path + ": " + writeError);
            lock.lock();
            end = End::Abort;
            break;
        }
        // One status per second of capture time, at 1 s, 2 s and so on, showing the seconds with
        // one decimal.
        if (m_elapsedUs >= nextStatusUs) {
            nextStatusUs += MicrosPerSecond;
            const QLocale &numbers = m_settings.texts.numbers;
            const QString text = m_settings.texts.progress.arg(
                numbers.toString(qlonglong(m_framesDone)), numbers.toString(qlonglong(m_dropped)),
                numbers.toString(double(m_elapsedUs) / MicrosPerSecond, 'f', 1));
            lock.unlock();
            m_events.status(CaptureStatusId::Progress, text);
            lock.lock();
        }
    }
    // Read under the lock before it is released.
    const std::int64_t frames = m_framesDone;
    lock.unlock();
    if (m_withSound) {
        m_sound->pull(); // the source itself is stopped by its owner
        // Only a stop pads the end with silence, so the sound matches the video: 30 frames at
        // 66667 µs give 2,000,010 µs, which is 88,200 frames at 44100 Hz.
        writeSound(soundFramesAt(frames * period), end == End::Stop);
    }
    // Only a stop gets a summary; an abort gets only Ended.
    finish(end == End::Stop);
    m_settings.clock->detach(m_wake);
}

QString CaptureRun::summaryText(bool withSound) const
{
    const double seconds = double(m_elapsedUs) / MicrosPerSecond;
    // Example: 30 frames in 2.00001 s give 15.00 frames a second; no elapsed time gives 0.
    const double fps = seconds > 0 ? m_framesDone / seconds : 0;
    const CaptureTexts &texts = m_settings.texts;
    const QLocale &numbers = texts.numbers;
    const QString shownSeconds = numbers.toString(seconds, 'f', 2);
    const QString frames = numbers.toString(qlonglong(m_framesDone));
    const QString dropped = numbers.toString(qlonglong(m_dropped));
    const QString rate = numbers.toString(fps, 'f', 2);
    if (!withSound)
        return texts.summary.arg(shownSeconds, frames, dropped, rate);
    return texts.summaryWithSound.arg(
        shownSeconds, frames, dropped, rate,
        numbers.toString(qlonglong(m_soundWritten * m_settings.sound.blockAlign)),
        numbers.toString(qlonglong(m_settings.sound.samplesPerSec)));
}

void CaptureRun::finish(bool summary)
{
    // The file is closed even after a write error; an error already reported by the loop is not
    // sent again.
    if (m_settings.toFile && !m_encoder.finish() && !m_fileErrorReported)
        m_events.error(FileNotWritten, m_settings.file.path + ": " + m_encoder.error());
    if (summary) {
        QString text;
        {
            std::lock_guard lock(m_mutex);
            text = summaryText(m_withSound);
        }
        m_events.status(m_withSound ? CaptureStatusId::SummaryWithSound : CaptureStatusId::Summary,
                        text);
    }
    // Cleared before Ended is sent, so a progress() call made from that status sees the capture as
    // not running.
    m_running = false;
    m_events.status(CaptureStatusId::Ended, QStringLiteral("Capture ended"));
}
