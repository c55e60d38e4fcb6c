// A KAR song played by the player through the built-in synthesizer (device -1) into the null
// sink of a private PulseAudio server, recorded from the sink's monitor: two seconds of rest
// are quiet, then the held A4 is heard near 440 Hz.
#include "support/KaraokeSong.h"
#include "support/PlayerOnSynth.h"
#include "support/PulseAudioServer.h"
#include "support/SinkRecording.h"
#include "support/TempAppHome.h"

#include "platform/engine/MidiOutApi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Below this a sample is silence (about -47 dBFS); the synthesizer's noise floor is 0.
constexpr int Silent = 150;
constexpr int RestMs = 2000;
constexpr int NoteMs = 2000;

// Two seconds of rest, then A4 held on a flute (a near-pure tone), with a syllable.
KaraokeSong restThenA4()
{
    KaraokeSong song;
    song.firstNoteMs = RestMs;
    song.lengthMs = RestMs + NoteMs + 500;
    song.noteEveryMs = NoteMs + 500;
    song.noteLengthMs = NoteMs;
    song.lyricEveryMs = NoteMs + 500;
    song.keys = {69};
    song.syllables = {"Ah"};
    song.program = 73;
    return song;
}

} // namespace

TEST(SongSound, TheRestIsQuietAndTheHeldNoteSoundsAtItsPitch)
{
    ASSERT_TRUE(QFile::exists(PlayerOnSynth::SoundFont)) << "scripts/install-deps.sh installs it";
    PulseAudioServer server;
    if (!server.running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << server.error().toStdString();
    SinkRecording recording(server);
    ASSERT_TRUE(recording.start()) << recording.error().toStdString();

    TempAppHome home;
    const QString path = home.writeFile("rest then A4.kar", restThenA4().toBytes());
    PlayerOnSynth synth;
    synth.player.PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));
    // The recording's sample at the song's time 0, from the engine's position once it plays:
    // the song is timed from there, however long the start took.
    qint64 songStart = -1;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() &&
           (songStart < 0 ||
            recording.poll() < songStart + SinkRecording::samplesOfMs(RestMs + NoteMs + 500))) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint32 position = mMidiOutPosition();
        if (songStart < 0 && position >= 0 && position < 99999999)
            songStart = recording.poll() - SinkRecording::samplesOfMs(position);
    }
    recording.stop();
    ASSERT_GE(songStart, 0) << "the song never started";
    ASSERT_FALSE(deadline.hasExpired()) << "parec stopped delivering";

    // The rest, with a margin for the sound's way through the server.
    EXPECT_LT(recording.peak(songStart, songStart + SinkRecording::samplesOfMs(RestMs - 200)),
              Silent);
    const qint64 onset = recording.firstAbove(songStart, Silent);
    ASSERT_GE(onset, 0) << "the song was never heard";
    const double heardMs = SinkRecording::msOfSamples(onset - songStart);
    EXPECT_GT(heardMs, RestMs - 200);
    EXPECT_LT(heardMs, RestMs + 300);
    const qint64 held = onset + SinkRecording::samplesOfMs(200);
    const qint64 second = held + SinkRecording::samplesOfMs(1000);
    EXPECT_GT(recording.peak(held, second), 8 * Silent);
    EXPECT_NEAR(recording.pitch(held, second, 300, 800), 440.0, 8.0);
}
