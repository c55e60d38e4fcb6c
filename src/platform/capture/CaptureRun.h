#pragma once

#include "platform/capture/AudioRecordSource.h"
#include "platform/capture/CaptureRecords.h"
#include "platform/capture/FrameSource.h"
#include "platform/capture/WaveFormat.h"
#include "platform/media/AviFileEncoder.h"
#include "platform/queue/Clock.h"

#include <QLocale>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Status numbers a capture reports.
namespace CaptureStatusId {
inline constexpr int Clear = 0;
inline constexpr int Started = 300;
inline constexpr int Ended = 301;
inline constexpr int Progress = 510;
inline constexpr int SummaryWithSound = 511;
inline constexpr int Summary = 512;
} // namespace CaptureStatusId

// The texts a capture reports in its status, with their values as %1, %2, ... English unless
// the program gives its own language's.
struct CaptureTexts {
    QString capturingTo = QStringLiteral("Capturing to %1"); // the file
    QString capturingWithoutFile = QStringLiteral("Capturing without a file");
    // frames, dropped, seconds
    QString progress = QStringLiteral("%1 frames (%2 dropped) %3 seconds");
    // seconds, frames, dropped, frames per second
    QString summary = QStringLiteral("Captured %1 seconds: %2 frames (%3 dropped) (%4 fps)");
    // the same, then sound bytes and samples per second
    QString summaryWithSound = QStringLiteral(
        "Captured %1 seconds: %2 frames (%3 dropped) (%4 fps), %5 sound bytes (%6 Hz)");
    // How the figures are written: the language of the texts' ("4,40" in Italian).
    QLocale numbers = QLocale::c();
};

// One capture, on a thread of its own: each tick of the frame period takes the camera's
// newest frame (a tick without a new one repeats the last and counts as dropped), writes it
// and the sound up to the same time into the file, and reports. The sound written always
// matches the frames written, trimmed or padded with silence at the end.
class CaptureRun {
public:
    // Called from the capture thread; the receiver carries them to where they belong.
    struct Events {
        std::function<void(int id, const QString &text)> status;
        std::function<void(int id, const QString &detail)> error;
        std::function<void()> yield;
        std::function<void(const QImage &frame, std::int64_t timeMs)> frame;
    };
    struct Settings {
        Clock *clock = nullptr;
        CaptureSetup setup;
        bool toFile = true;
        AviFileEncoder::Settings file; // path, size, quality, tags; the rest is set here
        WaveFormat sound;
        CaptureTexts texts;
    };
    // Error numbers, the same as the message numbers of their texts.
    static constexpr int CameraLost = 2562;
    static constexpr int FileNotWritten = 2563;
    static constexpr int SoundFailed = 2564;
    static constexpr int NoThread = 2911;

    CaptureRun(Settings settings, FrameSource &frames, AudioRecordSource *sound, Events events);
    ~CaptureRun();

    // Opens the file and the sound and starts the thread; false after an error event.
    bool start();
    // Ends like the time limit: the file is finished and summed up. Waits for the end.
    void stop();
    // Ends at once: what was written is finished into a valid file, without a summary.
    void abort();
    bool running() const { return m_running.load(); }
    // Progress for the status record.
    CaptureStatus progress() const;

private:
    enum class End { None, Stop, Abort };
    void loop();
    void writeSound(std::int64_t upToFrames, bool pad);
    void finish(bool summary);
    QString summaryText(bool withSound) const;
    void requestEnd(End how);

    Settings m_settings;
    FrameSource &m_frames;
    AudioRecordSource *m_sound;
    Events m_events;
    AviFileEncoder m_encoder;
    bool m_withSound = false;

    mutable std::mutex m_mutex; // guards m_end and the counters
    std::condition_variable m_wake;
    End m_end = End::None;
    std::int64_t m_framesDone = 0, m_dropped = 0, m_elapsedUs = 0;
    std::atomic<bool> m_running{false};
    bool m_fileErrorReported = false; // capture thread only
    std::thread m_thread;

    std::mutex m_soundMutex; // blocks arrive on the source's thread
    QByteArray m_pendingSound;
    std::int64_t m_soundWritten = 0;
};
