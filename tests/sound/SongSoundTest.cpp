// A KAR song played by the player through the built-in synthesizer (device -1) into the null
// sink of a private PulseAudio server, recorded from the sink's monitor: two seconds of rest
// are quiet, then the held A4 is heard near 440 Hz.
#include "support/KaraokeSong.h"
#include "support/PlayerOnSynth.h"
#include "support/PulseAudioServer.h"
#include "support/SinkRecording.h"
#include "support/TempAppHome.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/SharedState.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/sound/FluidSynthOutput.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <functional>
#include <memory>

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

namespace {

// Runs the event loop until `done` holds or `ms` have passed; `each` runs at every turn.
bool waitFor(const std::function<bool()> &done, int ms, const std::function<void()> &each = {})
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (each)
            each();
    }
    return done();
}

} // namespace

// The sound server goes while the synthesizer's stream is closed for want of anything to play:
// the next song plays on its clock without sound and the status bar says so; once a server is
// there again, the song after it is heard and the notice goes.
TEST(SongSound, WhileTheSoundServerIsGoneSongsPlaySilentlyWithANoticeAndSoundReturnsWithIt)
{
    ASSERT_TRUE(QFile::exists(PlayerOnSynth::SoundFont)) << "scripts/install-deps.sh installs it";
    auto server = std::make_unique<PulseAudioServer>();
    if (!server->running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << server->error().toStdString();
    TempAppHome home;
    InitLanguages();
    useLanguageCatalogue(0);
    KaraokeSong tune = restThenA4();
    tune.firstNoteMs = 200;
    tune.noteLengthMs = 1000;
    tune.noteEveryMs = tune.lyricEveryMs = 1500;
    tune.lengthMs = 1500;
    const QString path = home.writeFile("A4.kar", tune.toBytes());
    PlayerOnSynth synth;
    auto &output = dynamic_cast<FluidSynthOutput &>(*synth.engine.output());
    ASSERT_FALSE(output.silent());
    ASSERT_TRUE(waitFor([&] { return output.pausedWhenIdle(); }, 10000))
        << "the stream closes after two seconds of quiet";
    server.reset();

    // The song's titles in the status bar while it plays.
    const QString notice = GetMessageText(MessageNumber::SoundGoneWhilePlaying);
    QStringList titles;
    const auto play = [&] {
        titles.clear();
        synth.player.PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));
        const auto noteTitle = [&] {
            const QString title = synth.core.panels.value(1);
            if (sharedState().player.Playing && (titles.isEmpty() || titles.last() != title))
                titles << title;
        };
        EXPECT_TRUE(waitFor([] { return sharedState().player.Playing; }, 10000, noteTitle));
        EXPECT_TRUE(waitFor([] { return !sharedState().player.Playing; }, 10000, noteTitle));
        return titles.isEmpty() ? QString() : titles.last();
    };
    EXPECT_TRUE(play().endsWith(notice)) << titles.join(" | ").toStdString();
    EXPECT_TRUE(output.silent());

    PulseAudioServer again;
    ASSERT_TRUE(again.running()) << again.error().toStdString();
    SinkRecording recording(again);
    ASSERT_TRUE(recording.start()) << recording.error().toStdString();
    const QString title = play();
    recording.poll();
    EXPECT_FALSE(output.silent());
    EXPECT_FALSE(title.isEmpty());
    EXPECT_FALSE(title.contains(notice)) << titles.join(" | ").toStdString();
    EXPECT_GT(recording.peak(0, qint64(recording.samples().size())), 8 * Silent) << "heard";
}
