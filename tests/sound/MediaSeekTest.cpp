// A media song sought on the roads a host takes, heard on the null sink of a private PulseAudio
// server while the song's stream clock runs away at each road, as a busy machine can make it:
// the song at its stored volume goes on at that level after every seek.
#include "core/neighbours/SongRequest.h"
#include "playback/transport/PositionSlider.h"
#include "support/PlayerWithMasters.h"
#include "support/PulseAudioServer.h"
#include "support/SinkRecording.h"
#include "support/TempAppHome.h"
#include "support/WavWriter.h"

#include "RunawayStreamClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr int SongMs = 60000;
// How long a seek is listened to, and the part of it measured: its last second, when a sound
// output that stopped at the seek has been renewed.
constexpr int ListenMs = 2500;
constexpr int MeasuredFromMs = 1500;

// Runs the event loop for `ms`, reading the recording as it comes.
void listen(SinkRecording &recording, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        recording.poll();
    }
}

} // namespace

// The host clicks the position bar, goes back to the start, pauses and goes on, seeks while
// paused: each time the song sounds on at its own level, as loud as before the first seek.
TEST(MediaSeek, ASongAtItsStoredVolumeSoundsOnAtItsLevelAfterEverySeekWhoseClockRunsAway)
{
    PulseAudioServer server;
    if (!server.running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << server.error().toStdString();
    SinkRecording recording(server);
    // The sink kept running by a silent stream: the recording goes on while the song is not heard.
    ASSERT_TRUE(recording.start(true)) << recording.error().toStdString();
    TempAppHome home;
    const QString wav = home.writeFile("song.wav", WavWriter::tone(440, SongMs, 44100, 0.5));
    PlayerWithMasters rig;
    rig.channels.setMasterLevel(100);

    SongRequest song = SongRequest::ofFile(wav, SongRequest::Origin::Library);
    song.volume = -50;
    const qint64 from = recording.poll();
    rig.songs.player.PlaySong(song);
    const QDeadlineTimer opening(15000);
    while (!opening.hasExpired() && recording.firstAbove(from, 100) < 0)
        listen(recording, 50);
    const qint64 onset = recording.firstAbove(from, 100);
    ASSERT_GE(onset, 0) << "the song was not heard";
    ASSERT_EQ(rig.channels.masterLevel(), 50) << "the song's own level";
    listen(recording, 1200);
    const double level = recording.rmsDb(onset + SinkRecording::samplesOfMs(200),
                                         onset + SinkRecording::samplesOfMs(1200));
    // The tone's own level, on the master's curve at 50 (40·log10 of 50/127), once.
    ASSERT_NEAR(level, 20 * std::log10(0.5 / std::sqrt(2.0)) + 40 * std::log10(50.0 / 127), 1.0);

    SongPlayer &player = rig.songs.player;
    PositionSlider &slider = player.positionSlider();
    const auto pauseAndGoOn = [&] {
        player.cmdPause_Click();
        listen(recording, 300);
        player.cmdPause_Click();
    };
    struct Road {
        const char *what;
        std::function<void()> take;
        bool clockRunsAwayAtOnce; // else at the stream's next uncork
    };
    const Road roads[] = {
        {"the position bar clicked half-way", [&] { slider.sliOut_Change(50); }, false},
        {"back to the start of the song", [&] { slider.sliOut_Change(0); }, false},
        {"Pause, then Pause again", pauseAndGoOn, false},
        {"the bar clicked at 80 % while paused, then Play",
         [&] {
             player.cmdPause_Click();
             slider.sliOut_Change(80);
             player.cmdPlay_Click();
         },
         false},
        {"the bar clicked at 30 %, the clock running away at once",
         [&] { slider.sliOut_Change(30); }, true},
        {"Pause and Pause again, the clock running away at once", pauseAndGoOn, true},
    };
    RunawayStreamClock clock;
    for (const Road &road : roads) {
        SCOPED_TRACE(road.what);
        if (road.clockRunsAwayAtOnce)
            clock.runAwayNow();
        else
            clock.runAwayAtUncork();
        road.take();
        const qint64 sought = recording.poll();
        listen(recording, ListenMs);
        // A busy machine may hand the recording over late.
        const QDeadlineTimer late(3000);
        while (!late.hasExpired() &&
               recording.poll() < sought + SinkRecording::samplesOfMs(ListenMs))
            listen(recording, 20);
        EXPECT_NEAR(recording.rmsDb(sought + SinkRecording::samplesOfMs(MeasuredFromMs),
                                    sought + SinkRecording::samplesOfMs(ListenMs)),
                    level, 2.0);
        EXPECT_TRUE(rig.songs.media.MPEGIsPlaying());
        EXPECT_EQ(rig.channels.masterLevel(), 50);
    }
    EXPECT_GT(clock.farAheadReads(), 0) << "the stream's clock ran away";
}
