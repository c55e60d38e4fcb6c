#include "platform/media/QtMediaBackend.h"
#include "support/PulseAudioServer.h"
#include "support/ReadsThatStall.h"
#include "support/SinkRecording.h"
#include "support/WavWriter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace sound_hold {

constexpr int HoldRate = 44100;
constexpr int SongMs = 3000;
constexpr int TickEveryMs = 200;
constexpr int TickMs = 30;
constexpr int TickCount = SongMs / TickEveryMs;

// Short 1 kHz ticks every 200 ms in silence: each tick heard is a moment of the song heard, and
// a tick missing is sound skipped.
QByteArray tickingSong()
{
    std::vector<qint16> samples(size_t(HoldRate) * SongMs / 1000, 0);
    for (int tick = 0; tick < TickCount; ++tick) {
        const size_t from = size_t(HoldRate) * tick * TickEveryMs / 1000;
        for (size_t i = 0; i < size_t(HoldRate) * TickMs / 1000; ++i)
            samples[from + i] =
                qint16(std::lround(16000 * std::sin(2 * M_PI * 1000 * double(i) / HoldRate)));
    }
    return WavWriter::pcm16(samples, HoldRate);
}

// The share a song is read from stops answering for a moment mid-song, longer than the player
// reads ahead: the song waits for its sound and goes on from where it was, every part of it
// heard, and the position the lyrics follow waits with it.
TEST(MediaSoundHold, ASongWhoseReadsStallMidSongWaitsAndSkipsNoSound)
{
    PulseAudioServer server;
    if (!server.running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << server.error().toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath("ticks.wav");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tickingSong());
    }
    SinkRecording recording(server);
    ASSERT_TRUE(recording.start(true)) << recording.error().toStdString();
    QtMediaBackend backend;
    bool answered = false, loaded = false;
    backend.open(QUrl::fromLocalFile(path), false, [&](bool ok, const QString &) {
        answered = true;
        loaded = ok;
    });
    const QDeadlineTimer opening(15000);
    while (!answered && !opening.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        recording.poll();
    }
    ASSERT_TRUE(loaded);

    auto reads = std::make_unique<ReadsThatStall>();
    const qint64 from = recording.poll();
    backend.play();
    std::vector<std::pair<qint64, qint64>> positions; // (recording sample, position in ms)
    QElapsedTimer playing;
    playing.start();
    const QDeadlineTimer deadline(SongMs + 8000);
    while (!backend.ended() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        // The reads stop a moment after the start, and answer again a second and a half later.
        if (reads && playing.elapsed() > 1800)
            reads.reset();
        else if (reads && playing.elapsed() > 300)
            reads->stallPastWhatWasRead();
        positions.emplace_back(recording.poll(), backend.position());
    }
    reads.reset();
    ASSERT_TRUE(backend.ended());
    const QDeadlineTimer tail(300);
    while (!tail.hasExpired())
        recording.poll();
    backend.close();

    const auto ticks = recording.sounds(from, 2000, 60);
    ASSERT_EQ(int(ticks.size()), TickCount) << "sound was skipped while the song went on";
    // Each tick is heard when the song's position is at it, give or take the sound output's
    // latency: the position waited while nothing was heard.
    for (int tick = 0; tick < TickCount; ++tick) {
        qint64 position = -1;
        for (const auto &[at, ms] : positions)
            if (at <= ticks[size_t(tick)].first)
                position = ms;
        const double expected = tick * TickEveryMs;
        EXPECT_NEAR(static_cast<double>(position), expected, 250) << "tick " << tick;
    }
}

} // namespace sound_hold
