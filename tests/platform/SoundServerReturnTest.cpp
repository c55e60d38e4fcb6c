// The built-in synthesizer when its sound server is missing, goes away or does not answer, on
// stand-in streams on a virtual clock: the output tries again every few seconds, and the song
// playing is heard again from where it stands once a stream plays; a notice tells when the sound
// goes and when it is back; opening a stream never holds the thread that asked for it.
#include "platform/queue/MidiCodes.h"
#include "support/EngineHarness.h"
#include "support/StreamedSynthHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int NoteEveryMs = 1000;
constexpr int ReturnNoteMs = 300;
constexpr int SongMs = 16000;

struct ServerRoad : StreamedSynthHarness {
    explicit ServerRoad(ScriptedAudioStreams::Script script) : StreamedSynthHarness(script) {}

    // A dry organ note every NoteEveryMs, from the song's start on.
    void queueSong()
    {
        engine.queue(EngineHarness::event(0, Midi::ProgramChange, 19, 0));
        engine.queue(EngineHarness::event(0, Midi::ControlChange, Midi::ReverbSend, 0));
        engine.queue(EngineHarness::event(0, Midi::ControlChange, Midi::ChorusSend, 0));
        for (int at = 0; at < SongMs; at += NoteEveryMs) {
            engine.queue(EngineHarness::event(at, Midi::NoteOn, 60, 110));
            engine.queue(EngineHarness::event(at + ReturnNoteMs, Midi::NoteOff, 60, 0));
        }
    }
    // Moves the clock on 2 ms at a time until `ms`.
    void runUntilMs(std::int64_t ms)
    {
        while (clock.now() < ms * 1000)
            clock.advanceTo(clock.now() + 2000);
    }
};

struct ServerCase {
    const char *road;
    ScriptedAudioStreams::Script script;
    ClockMicros goneFrom; // when the output can tell the sound is gone
    ClockMicros backFrom; // when a stream can play again
};

// A stream plays within this of its server's return: the output sees the open answered at its
// next look (10 ms), the stream's first blocks are lead-in until it asks steadily, and its
// frames are heard two periods later. The clock waits for every open it started to answer, so
// how busy the machine is changes none of it.
constexpr ClockMicros BackWithinUs = 100'000;

} // namespace

TEST(SoundServerReturn, TheSongIsHeardAgainFromWhereItStandsAndANoticeTellsWhileItIsGone)
{
    ScriptedAudioStreams::Script noServerAtFirst;
    noServerAtFirst.failedOpens = 2; // tried at once and 2 s later, there 4 s later
    ScriptedAudioStreams::Script dies;
    dies.stopAskingAt = 3'000'000; // dropped once it has asked for nothing for 3 s
    ScriptedAudioStreams::Script hangs;
    hangs.openBlocksUs = 10'000'000;
    const std::vector<ServerCase> cases{
        {"no server at the start, one 4 s later", noServerAtFirst, 0, 4'000'000},
        {"the server goes mid-song, a new one answers", dies, 6'000'000, 6'000'000},
        {"a server that answers the open 10 s late", hangs, 3'000'000, 10'000'000},
    };
    for (const ServerCase &c : cases) {
        SCOPED_TRACE(c.road);
        ServerRoad h(c.script);
        ASSERT_NE(h.engine.open(-1), 0);
        h.queueSong();
        ASSERT_NE(h.engine.start(0, false, 0, 0), 0);
        h.runUntilMs(SongMs);

        // What is heard once the sound is back.
        std::vector<ScriptedAudioStreams::Sound> notes = h.streams.sounds();
        std::erase_if(notes, [&](const ScriptedAudioStreams::Sound &n) {
            return h.streams.heardAtFrame(n.first) < c.goneFrom;
        });
        ASSERT_GE(notes.size(), 4u);
        // Heard again as soon as a stream plays (maybe in the middle of a note), on the song's
        // own time line from there.
        const ClockMicros backAt = h.streams.heardAtFrame(notes.front().first);
        EXPECT_GE(backAt, c.backFrom);
        EXPECT_LE(backAt, c.backFrom + BackWithinUs);
        for (std::size_t i = 2; i < notes.size(); ++i)
            EXPECT_NEAR(h.streams.msOfFrames(notes[i].first - notes[i - 1].first), NoteEveryMs, 3)
                << "note " << i;
        // The song went on while it was not heard: the note heard first is the one it had
        // reached, not its first.
        const std::int32_t heardFirst =
            h.engine.position() - std::int32_t((h.clock.now() - backAt) / 1000);
        EXPECT_GT(heardFirst, 2500);
        // The notice: the sound went once it could be told, and came back with the stream.
        const std::vector<ClockMicros> changes = h.posts.soundChanges();
        ASSERT_EQ(changes.size(), 2u) << "gone, back";
        EXPECT_GE(changes[0], c.goneFrom);
        EXPECT_LT(changes[0], backAt);
        EXPECT_LE(changes[1], backAt);
        EXPECT_GE(changes[1], c.backFrom);
        EXPECT_FALSE(h.synth().silent());
    }
}

// The open of a stream blocks on its server for 10 s: the device opens at once, the window's
// event loop turns meanwhile, and the device closes at once too.
TEST(SoundServerReturn, AnOpenThatHangsHoldsNeitherTheWindowNorTheClose)
{
    ScriptedAudioStreams::Script hangs;
    hangs.openBlocksUs = 10'000'000;
    ServerRoad h(hangs);
    QElapsedTimer took;
    took.start();
    ASSERT_NE(h.engine.open(-1), 0);
    h.queueSong();
    ASSERT_NE(h.engine.start(0, false, 0, 0), 0);
    h.runUntilMs(4000);
    EXPECT_EQ(h.streams.opensOnClockThread(), 0) << "the open held the thread that asked for it";
    EXPECT_LT(took.elapsed(), 4000) << "nothing waited for the server";
    EXPECT_TRUE(h.synth().silent());

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(100);
    QEventLoop loop;
    QTimer::singleShot(350, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GE(ticks, 3) << "the window's event loop turned";
    EXPECT_GT(h.engine.position(), 900) << "the song goes on";

    took.restart();
    ASSERT_NE(h.engine.close(), 0);
    EXPECT_LT(took.elapsed(), 500) << "the close waited for no server";
}
