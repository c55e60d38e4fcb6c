// The mixer's master level on a MIDI song and on a media song, both heard on the null sink of
// a private PulseAudio server: the player on the program's engine and built-in synthesizer,
// media songs on Qt Multimedia, the master moved on the mixer's channels as its slider does.
#include "core/neighbours/SharedState.h"
#include "support/PlayerWithMasters.h"
#include "support/PulseAudioServer.h"
#include "support/SinkRecording.h"
#include "support/SmfWriter.h"
#include "support/TempAppHome.h"
#include "support/WavWriter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr int NoteLengthMs = 1000;
// Below this a sample is silence (about -47 dBFS).
constexpr int QuietBelow = 150;

// A4 held on an ocarina (a steady, near-pure tone) at full velocity, the channel at full
// volume as a song sets it.
QByteArray heldOcarina()
{
    SmfWriter file(0, 500); // a tick is a millisecond at the default tempo
    file.addTrack()
        .programChange(0, 0, 79)
        .controlChange(0, 0, 7, 127)
        .noteOn(200, 0, 69, 127)
        .noteOff(NoteLengthMs, 0, 69)
        .endOfTrack(100);
    return file.toBytes();
}

// Runs the event loop until the sink has been quiet for 300 ms (the sound before has gone
// through the server); false when that takes more than five seconds.
bool waitForQuiet(SinkRecording &recording)
{
    const qint64 span = SinkRecording::samplesOfMs(300);
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 heard = recording.poll();
        if (heard > span && recording.peak(heard - span, heard) < QuietBelow)
            return true;
    }
    return false;
}

// Plays `path` to its end and returns where in the recording it was first heard (-1: never);
// `atFirstSound` runs then.
qint64 play(PlayerWithMasters &rig, SinkRecording &recording, const QString &path,
            const std::function<void()> &atFirstSound = {})
{
    EXPECT_TRUE(waitForQuiet(recording));
    const qint64 from = recording.poll();
    rig.songs.player.PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));
    const QDeadlineTimer deadline(20000);
    bool started = false, heard = false;
    while (!deadline.hasExpired() && !(started && sharedState().player.CurrentFileType == 0)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        recording.poll();
        started = started || sharedState().player.CurrentFileType != 0;
        if (!heard && recording.firstAbove(from, QuietBelow) >= 0) {
            heard = true;
            if (atFirstSound)
                atFirstSound();
        }
    }
    EXPECT_FALSE(deadline.hasExpired()) << path.toStdString() << " did not play to its end";
    EXPECT_TRUE(waitForQuiet(recording));
    return recording.firstAbove(from, QuietBelow);
}

// The level (dB of full scale) heard from `fromMs` to `toMs` after `onset`.
double levelHeard(const SinkRecording &recording, qint64 onset, int fromMs, int toMs)
{
    if (onset < 0)
        return -200;
    return recording.rmsDb(onset + SinkRecording::samplesOfMs(fromMs),
                           onset + SinkRecording::samplesOfMs(toMs));
}

// The held part of a note or tone of NoteLengthMs, its attack left out.
double steadyLevel(PlayerWithMasters &rig, SinkRecording &recording, const QString &path)
{
    return levelHeard(recording, play(rig, recording, path), 200, NoteLengthMs - 200);
}

} // namespace

// A song and its recording played back sound equally loud at every master level: a WAV of the
// MIDI note's level is heard within 2 dB of the note at full, the default and half master,
// from its first sound on, also when the master moves while it plays.
TEST(MasterLevel, AMediaSongIsHeardAsLoudAsAMidiSongOfItsLevel)
{
    ASSERT_TRUE(QFile::exists(PlayerOnSynth::SoundFont)) << "scripts/install-deps.sh installs it";
    PulseAudioServer server;
    if (!server.running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << server.error().toStdString();
    SinkRecording recording(server);
    ASSERT_TRUE(recording.start()) << recording.error().toStdString();
    TempAppHome home;
    const QString midi = home.writeFile("ocarina.mid", heldOcarina());
    PlayerWithMasters rig;

    const double full = steadyLevel(rig, recording, midi);
    ASSERT_GT(full, -40.0) << "the note was not heard";
    // A sine of the note's level: its amplitude is the level's RMS times the square root of 2.
    const double amplitude = std::pow(10.0, full / 20) * std::sqrt(2.0);
    const QString wav =
        home.writeFile("tone.wav", WavWriter::tone(440, NoteLengthMs, 44100, amplitude));

    double songAtHalf = -200;
    for (const int master : {127, 100, 64}) {
        rig.channels.setMasterLevel(master);
        const double song = master == 127 ? full : steadyLevel(rig, recording, midi);
        const qint64 onset = play(rig, recording, wav);
        EXPECT_NEAR(levelHeard(recording, onset, 0, 50), song, 2.0) << "first, master " << master;
        EXPECT_NEAR(levelHeard(recording, onset, 200, NoteLengthMs - 200), song, 2.0)
            << "held, master " << master;
        songAtHalf = song;
    }

    // The slider moved from full to half while the recording plays: the rest of it is heard
    // as the note is at half.
    rig.channels.setMasterLevel(127);
    const QString longer =
        home.writeFile("longer.wav", WavWriter::tone(440, 2 * NoteLengthMs, 44100, amplitude));
    const qint64 onset = play(rig, recording, longer, [&] { rig.channels.setMasterLevel(64); });
    EXPECT_NEAR(levelHeard(recording, onset, NoteLengthMs, 2 * NoteLengthMs - 200), songAtHalf,
                2.0);
}
