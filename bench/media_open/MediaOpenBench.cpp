// The time from MPEGOpen of a generated 3-minute MP3 to a position above 0, on the real media
// backend with a private null sink, against a bare QMediaPlayer on the same file (its peer in
// the same run). Goal: within 20 ms of the peer's median.

#include "core/Settings.h"
#include "platform/media/QtMediaBackend.h"
#include "playback/media/MediaDevice.h"
#include "support/OffscreenPlatform.h"
#include "support/PulseAudioServer.h"

#include <QApplication>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Makes the MP3 on the first call and reuses it on every later call. The tool writes 180 buffers
// of 44,100 samples at 44,100 Hz, which is 180 s, or three minutes. The path is returned whether
// or not the tool succeeded.
QString threeMinuteMp3()
{
    // The directory is static, so it lives until the program exits. Both benchmarks and every
    // repetition share one file, and the encoding never falls inside a timed region.
    static QTemporaryDir dir;
    const QString path = dir.filePath("three-minutes.mp3");
    if (!QFile::exists(path)) {
        // QProcess::execute blocks until gst-launch-1.0 exits, so the file is complete before the
        // path is returned.
        QProcess::execute("gst-launch-1.0",
                          {"-q", "audiotestsrc", "wave=sine", "samplesperbuffer=44100",
                           "num-buffers=180", "!", "audio/x-raw,rate=44100,channels=2", "!",
                           "audioconvert", "!", "lamemp3enc", "!", "filesink", "location=" + path});
    }
    return path;
}

// Runs the event loop until `done`; false after 10 s.
template <typename Done> bool waitFor(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // The limit is 10,000 ms. A stalled open ends the wait instead of hanging the whole run.
        if (timer.elapsed() > 10000)
            return false;
        // Each pass handles pending events for at most 1 ms, then checks `done` again. The
        // measured time therefore overshoots the real moment by about a millisecond at most.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void BM_MediaDeviceOpenToSound(benchmark::State &state)
{
    const QString path = threeMinuteMp3();
    Settings settings;
    QtMediaBackend backend;
    // The device and its backend are built once, outside the timed loop. Each iteration pays only
    // for MPEGOpen through the first position.
    MediaDevice media(backend, settings.display);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bool answered = false;
        // The callback's string is ignored. It only marks that MPEGOpen has answered.
        media.MPEGOpen(path, [&](const QString &) { answered = true; });
        // The wait needs both the answer and a position above 0. A position alone could come
        // before the open has reported back.
        if (!waitFor([&] { return answered && media.MPEGGetPosition() > 0; }))
            state.SkipWithError("the media did not play");
        // Manual time is in seconds. For example, 150,000,000 ns gives 0.15 s, which kMillisecond
        // reports as 150 ms.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Closing here lets the next repetition open from scratch rather than reuse a loaded file.
        media.MPEGClose();
    }
}
// Each of the seven repetitions is exactly one open. Only the aggregates, such as the median, are
// reported.
BENCHMARK(BM_MediaDeviceOpenToSound)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_BareMediaPlayerPeer(benchmark::State &state)
{
    const QString path = threeMinuteMp3();
    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        player.setSource(QUrl::fromLocalFile(path));
        player.play();
        if (!waitFor([&] { return player.position() > 0; }))
            state.SkipWithError("the media did not play");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        player.stop();
        // Clearing the source leaves the player unloaded, so each repetition loads the file anew,
        // as MPEGClose does on the other side.
        player.setSource(QUrl());
    }
}
BENCHMARK(BM_BareMediaPlayerPeer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessSet();
    // The gstreamer default applies only when the environment leaves QT_MEDIA_BACKEND empty. It is
    // set before any media object exists.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    PulseAudioServer server; // before any sound output exists
    benchmark::Initialize(&argc, argv);
    if (!server.running()) {
        fprintf(stderr, "bench_media_open: no private PulseAudio server: %s\n",
                qPrintable(server.error()));
        // Without the private sound server, nothing is run and the exit code is still 0.
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
