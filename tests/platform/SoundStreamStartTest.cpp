// The built-in synthesizer on audio streams that start slowly or stall, on a virtual clock:
// the song's time waits for its sound, so every note is heard whole and at its time, and the
// lyric events and the position keep step with what is heard.
#include "platform/queue/MidiCodes.h"
#include "support/EngineHarness.h"
#include "support/StreamedSynthHarness.h"
#include "support/SynthAttack.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int NoteMs = 500;
constexpr std::int32_t LyricTag = 100; // + the note's number
// A note's body, above its reverberation and its effects' tails (about -34 dBFS).
constexpr float Body = 0.02f;
const std::vector<int> NoteAtMs{0, 1000, 2000, 3500};

struct StreamedSynth : StreamedSynthHarness {
    explicit StreamedSynth(ScriptedAudioStreams::Script script) : StreamedSynthHarness(script) {}

    // Queues an organ note of NoteMs at each time, with a tagged lyric event beside it.
    void queueSong()
    {
        engine.queue(EngineHarness::event(0, Midi::ProgramChange, 19, 0));
        for (std::size_t i = 0; i < NoteAtMs.size(); ++i) {
            const int at = NoteAtMs[i];
            engine.queue(EngineHarness::event(at, Midi::MetaEvent, Midi::MetaLyric, 0,
                                              LyricTag + std::int32_t(i)));
            engine.queue(EngineHarness::event(at, Midi::NoteOn, 60, 110));
            engine.queue(EngineHarness::event(at + NoteMs, Midi::NoteOff, 60, 0));
        }
    }

    // Moves the clock on 5 ms at a time until `ms`, noting the engine's position at each step.
    void runUntilMs(std::int64_t ms)
    {
        while (clock.now() < ms * 1000) {
            clock.advanceTo(clock.now() + 5000);
            positions.push_back({clock.now(), engine.position()});
        }
    }

    // The position the engine gave at the step nearest clock time `t`.
    std::int32_t positionAt(ClockMicros t) const
    {
        std::int32_t position = MidiEngine::NoPosition;
        for (const auto &[at, p] : positions)
            if (at <= t)
                position = p;
        return position;
    }

    std::vector<std::pair<ClockMicros, std::int32_t>> positions;
};

struct Case {
    const char *road;
    ScriptedAudioStreams::Script script;
    int quietBeforeMs;      // from the device's open to the song's start
    int pauseAtSongMs = -1; // a pause at this song time
    int pausedForMs = 0;    // ... for so long
};

} // namespace

// A stream whose first write blocks 1.5 s: the song opened with the device (a song given on
// the command line), the song started after the stream had closed for quiet (a booking started
// later), and a song resumed after a pause long enough for the stream to close; and a stream
// that stalls 0.5 s in the middle of the second note.
TEST(SoundStreamStart, EveryNoteIsHeardWholeAtItsTimeAndTheLyricsKeepStepWithIt)
{
    const std::vector<Case> cases{
        {"a stream that starts slowly, the song started with the device",
         {44100, 256, 1'500'000},
         10},
        {"a stream that starts slowly, the song started after a quiet moment",
         {44100, 256, 1'500'000},
         6000},
        {"a stream that starts slowly, the song resumed after a pause",
         {44100, 256, 1'500'000},
         10,
         1700,
         3000},
        {"a stream that stalls mid-song", {44100, 256, 0, 1'200'000 + 3000'000, 500'000}, 3000},
    };
    // What a stream that never stalls makes heard: each note's length.
    std::vector<double> wholeMs;
    {
        StreamedSynth h({44100, 256});
        ASSERT_NE(h.engine.open(-1), 0);
        h.queueSong();
        h.runUntilMs(10);
        ASSERT_NE(h.engine.start(0, false, 0, 0), 0);
        h.runUntilMs(10 + NoteAtMs.back() + NoteMs + 2500);
        for (const ScriptedAudioStreams::Sound &note : h.streams.sounds(Body))
            wholeMs.push_back(h.streams.msOfFrames(note.last - note.first));
        ASSERT_EQ(wholeMs.size(), NoteAtMs.size());
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        StreamedSynth h(c.script);
        ASSERT_NE(h.engine.open(-1), 0);
        ASSERT_FALSE(h.synth().silent());
        h.queueSong();
        h.runUntilMs(c.quietBeforeMs);
        if (c.quietBeforeMs > 2000)
            ASSERT_TRUE(h.synth().pausedWhenIdle()) << "the stream closed for quiet";
        ASSERT_NE(h.engine.start(0, false, 0, 0), 0);
        if (c.pauseAtSongMs >= 0) {
            while (h.engine.position() < c.pauseAtSongMs)
                h.runUntilMs(h.clock.now() / 1000 + 5);
            ASSERT_NE(h.engine.pause(), 0);
            h.runUntilMs(h.clock.now() / 1000 + c.pausedForMs);
            ASSERT_TRUE(h.synth().pausedWhenIdle()) << "the stream closed during the pause";
            ASSERT_NE(h.engine.pause(), 0);
        }
        h.runUntilMs(h.clock.now() / 1000 + NoteAtMs.back() + NoteMs + 2500);

        const std::vector<ScriptedAudioStreams::Sound> notes = h.streams.sounds();
        const std::vector<ScriptedAudioStreams::Sound> bodies = h.streams.sounds(Body);
        const std::int64_t attack = attackFrames(TimGM6mb, 19);
        ASSERT_EQ(notes.size(), NoteAtMs.size());
        ASSERT_EQ(bodies.size(), NoteAtMs.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(h.streams.msOfFrames(bodies[i].last - bodies[i].first), wholeMs[i], 10)
                << "heard whole";
            const bool pausedBetween =
                i > 0 && c.pauseAtSongMs > NoteAtMs[i - 1] && c.pauseAtSongMs < NoteAtMs[i];
            if (i > 0 && !pausedBetween)
                EXPECT_NEAR(h.streams.msOfFrames(notes[i].first - notes[i - 1].first),
                            NoteAtMs[i] - NoteAtMs[i - 1], 10);
            // In step: the lyric event goes out, and the position reaches the note, as the
            // note is heard (the clock moves in steps of 5 ms).
            const ClockMicros heardAt = h.streams.heardAtFrame(notes[i].first - attack);
            const ClockMicros posted = h.posts.postedAt(LyricTag + std::int32_t(i));
            ASSERT_NE(posted, NoDeadline);
            EXPECT_GE(posted - heardAt, -1000);
            EXPECT_LE(posted - heardAt, 6000);
            EXPECT_NEAR(h.positionAt(heardAt), NoteAtMs[i], 6);
        }
    }
}

// The engine hands nothing over for 400 ms from the middle of the second note (the wait after a
// device reset): the note sounds on while the song holds, the sound delay shows the hold, and
// the next note comes that much later with its lyric.
TEST(SoundStreamStart, ANoteHandedOverLateHoldsTheSongAndTheLyricsWithIt)
{
    // The synthesizer starts a note at the start of its next block of 64 frames, and the hold
    // puts the next note anywhere on that grid: it may be heard up to a block after its time.
    constexpr ClockMicros SynthBlockUs = 64 * 1'000'000 / 44100 + 1;
    // Blocks of 10 ms, asked exactly on the clock's 5 ms steps whatever the hold's length, each
    // heard 20 ms after it is asked, as the stream tells.
    ScriptedAudioStreams::Script tenMsBlocks{44100, 441};
    tenMsBlocks.latencyUs = 20'000;
    StreamedSynth h(tenMsBlocks);
    ASSERT_NE(h.engine.open(-1), 0);
    h.queueSong();
    h.runUntilMs(10);
    ASSERT_NE(h.engine.start(0, false, 0, 0), 0);
    while (h.engine.position() < NoteAtMs[1] + 200)
        h.runUntilMs(h.clock.now() / 1000 + 5);
    const ClockMicros delayBefore = h.engine.soundDelay();
    ASSERT_NE(h.engine.hold(400), 0);
    h.runUntilMs(h.clock.now() / 1000 + NoteAtMs.back() + NoteMs + 1000);

    const double heldMs = double(h.engine.soundDelay() - delayBefore) / 1000.0;
    EXPECT_GT(heldMs, 50) << "the song held until the engine handed its note-off over";
    const std::vector<ScriptedAudioStreams::Sound> notes = h.streams.sounds();
    const std::vector<ScriptedAudioStreams::Sound> bodies = h.streams.sounds(Body);
    ASSERT_EQ(bodies.size(), NoteAtMs.size());
    ASSERT_EQ(notes.size(), NoteAtMs.size());
    const auto lengthMs = [&](const ScriptedAudioStreams::Sound &s) {
        return h.streams.msOfFrames(s.last - s.first);
    };
    EXPECT_NEAR(lengthMs(bodies[1]), lengthMs(bodies[0]) + heldMs, 10);
    EXPECT_NEAR(h.streams.msOfFrames(notes[2].first - notes[1].first),
                NoteAtMs[2] - NoteAtMs[1] + heldMs, 10);
    const std::int64_t attack = attackFrames(TimGM6mb, 19);
    for (std::size_t i = 2; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        const ClockMicros heardAt = h.streams.heardAtFrame(notes[i].first - attack);
        const ClockMicros posted = h.posts.postedAt(LyricTag + std::int32_t(i));
        ASSERT_NE(posted, NoDeadline);
        EXPECT_GE(posted - heardAt, -SynthBlockUs);
        EXPECT_LE(posted - heardAt, 6000);
        EXPECT_NEAR(h.positionAt(heardAt), NoteAtMs[i], 6);
    }
}
