// The sound clock follows the frames a stream makes heard, on stand-in streams on a virtual
// clock: a sink slower or faster than the clock plays the song as much slower or faster, every
// note at its own time on the frames, and the position and the lyric events go with what is
// heard, smoothly over the whole song; a song started after a quiet moment counts the time the
// server holds its first frames; a stop while the sound holds lets nothing more out.
#include "platform/engine/HeardClock.h"
#include "platform/queue/MidiCodes.h"
#include "support/EngineHarness.h"
#include "support/StreamedSynthHarness.h"
#include "support/SynthAttack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::int32_t PacedLyricTag = 100; // + the note's number

struct PacedSynth : StreamedSynthHarness {
    explicit PacedSynth(ScriptedAudioStreams::Script script) : StreamedSynthHarness(script) {}

    // An organ note of `noteMs` every `everyMs` for `count` notes, each with a lyric event; dry,
    // so that each note ends before the next.
    void queueSong(int count, int everyMs, int noteMs)
    {
        engine.queue(EngineHarness::event(0, Midi::ProgramChange, 19, 0));
        engine.queue(EngineHarness::event(0, Midi::ControlChange, Midi::ReverbSend, 0));
        engine.queue(EngineHarness::event(0, Midi::ControlChange, Midi::ChorusSend, 0));
        for (int i = 0; i < count; ++i) {
            const int at = i * everyMs;
            engine.queue(
                EngineHarness::event(at, Midi::MetaEvent, Midi::MetaLyric, 0, PacedLyricTag + i));
            engine.queue(EngineHarness::event(at, Midi::NoteOn, 60, 110));
            engine.queue(EngineHarness::event(at + noteMs, Midi::NoteOff, 60, 0));
        }
    }
    // Moves the clock on `stepUs` at a time until `ms`, noting the position and the heard
    // clock at each step.
    void runUntilMs(std::int64_t ms, ClockMicros stepUs = 2000)
    {
        while (clock.now() < ms * 1000) {
            clock.advanceTo(clock.now() + stepUs);
            steps.push_back({clock.now(), engine.position(), heard.now()});
        }
    }
    // The position at clock time `t`, between the steps around it.
    double positionAt(ClockMicros t) const
    {
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (steps[i].at < t)
                continue;
            const Step &a = steps[i - 1], &b = steps[i];
            return a.position +
                   double(b.position - a.position) * double(t - a.at) / double(b.at - a.at);
        }
        return MidiEngine::NoPosition;
    }
    // The heard clock's time at clock time `t`.
    ClockMicros heardClockAt(ClockMicros t) const
    {
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (steps[i].at < t)
                continue;
            const Step &a = steps[i - 1], &b = steps[i];
            return a.heard + (b.heard - a.heard) * (t - a.at) / (b.at - a.at);
        }
        return 0;
    }

    struct Step {
        ClockMicros at;
        std::int32_t position;
        ClockMicros heard;
    };
    HeardClock heard{clock};
    std::vector<Step> steps;
};

// How far from its note each note's events lie: rendered (on the stream's frames), the
// position, the heard clock and the lyric event (at the note's heard time).
struct Offsets {
    std::vector<double> frames, position, heardClock, lyric;
};

Offsets offsetsOf(PacedSynth &h, int count, int everyMs)
{
    std::vector<ScriptedAudioStreams::Sound> notes = h.streams.sounds();
    EXPECT_EQ(notes.size(), std::size_t(count));
    const std::int64_t attack = attackFrames(TimGM6mb, 19);
    for (ScriptedAudioStreams::Sound &note : notes)
        note.first -= attack;
    Offsets o;
    const ClockMicros firstHeard = h.streams.heardAtFrame(notes.front().first);
    const ClockMicros firstHeardClock = h.heardClockAt(firstHeard);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double songMs = double(i) * everyMs;
        const ClockMicros heardAt = h.streams.heardAtFrame(notes[i].first);
        o.frames.push_back(h.streams.msOfFrames(notes[i].first - notes.front().first) - songMs);
        o.position.push_back(h.positionAt(heardAt) - songMs);
        o.heardClock.push_back(double(h.heardClockAt(heardAt) - firstHeardClock) / 1000.0 - songMs);
        o.lyric.push_back(double(h.posts.postedAt(PacedLyricTag + std::int32_t(i)) - heardAt) /
                          1000.0);
    }
    return o;
}

double spread(const std::vector<double> &values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *high - *low;
}

} // namespace

// A sink 1% slower and one 1% faster than the clock, over a song of a minute: every note at its
// own time on the frames, the song as much slower or faster in clock time, and the position,
// the heard clock and the lyric events at each note as it is heard, within a few ms and with no
// saw (they drift by no more over the song).
TEST(SoundPace, ASinkSlowerOrFasterThanTheClockPlaysTheSongAtItsPaceWithTheLyricsOnTheNotes)
{
    constexpr int Count = 60, EveryMs = 1000, NoteMs = 300;
    for (const double speed : {0.99, 1.01}) {
        SCOPED_TRACE(speed);
        ScriptedAudioStreams::Script script;
        script.speed = speed;
        script.latencyUs = 40'000;
        PacedSynth h(script);
        ASSERT_NE(h.engine.open(-1), 0);
        h.queueSong(Count, EveryMs, NoteMs);
        h.runUntilMs(10);
        ASSERT_NE(h.engine.start(0, false, 0, 0), 0);
        h.runUntilMs(std::int64_t(Count * EveryMs / speed) + 1000);

        const Offsets o = offsetsOf(h, Count, EveryMs);
        for (std::size_t i = 0; i < o.frames.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(o.frames[i], 0, 1.5) << "rendered at its time on the frames";
            EXPECT_NEAR(o.position[i], 0, 4) << "the position as the note is heard";
            EXPECT_NEAR(o.heardClock[i], 0, 4) << "the heard clock as the note is heard";
            EXPECT_NEAR(o.lyric[i], 0, 4) << "the lyric event as the note is heard";
        }
        EXPECT_LT(spread(o.position), 5) << "no saw";
        EXPECT_LT(spread(o.lyric), 5) << "no saw";
        // The song in clock time: as much slower or faster as the sink.
        const auto notes = h.streams.sounds();
        const double clockMs = double(h.streams.heardAtFrame(notes.back().first) -
                                      h.streams.heardAtFrame(notes.front().first)) /
                               1000.0;
        EXPECT_NEAR(clockMs, (Count - 1) * EveryMs / speed, 5);
    }
}

// A song started after the stream closed for quiet, on a server that holds 120 ms before a
// frame is heard: the first lyric event comes as its note is heard, not before.
TEST(SoundPace, TheFirstLyricOfASongStartedAfterAQuietMomentComesWithItsNote)
{
    ScriptedAudioStreams::Script script;
    script.latencyUs = 120'000;
    PacedSynth h(script);
    ASSERT_NE(h.engine.open(-1), 0);
    h.runUntilMs(6000);
    ASSERT_TRUE(h.synth().pausedWhenIdle()) << "the stream closed for quiet";
    h.queueSong(4, 1000, 300);
    ASSERT_NE(h.engine.start(0, false, 0, 0), 0);
    h.runUntilMs(11000);

    const Offsets o = offsetsOf(h, 4, 1000);
    for (std::size_t i = 0; i < o.lyric.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(o.lyric[i], 0, 4);
        EXPECT_NEAR(o.position[i], 0, 4);
    }
}

// The stream stalls a second in the middle of a note, and the song is stopped meanwhile as the
// player stops it (the engine's stop, then all notes and all sound off): when the stream asks
// again, nothing more is heard, neither that note nor the ones sent ahead of their time.
TEST(SoundPace, AStopWhileTheSoundHoldsLetsNothingOut)
{
    ScriptedAudioStreams::Script script;
    script.stallAt = 1'150'000;
    script.stallUs = 1'000'000;
    PacedSynth h(script);
    ASSERT_NE(h.engine.open(-1), 0);
    h.queueSong(8, 500, 300);
    h.runUntilMs(10);
    ASSERT_NE(h.engine.start(0, false, 0, 0), 0);
    h.runUntilMs(1500);
    const std::size_t beforeStop = h.streams.heard().size();
    ASSERT_NE(h.engine.stop(), 0);
    for (const std::uint8_t controller : {Midi::AllNotesOff, Midi::AllSoundOff})
        ASSERT_NE(h.engine.send(EngineHarness::event(0, Midi::ControlChange, controller, 0)), 0);
    h.runUntilMs(4000);

    const std::vector<float> heard = h.streams.heard();
    ASSERT_GT(heard.size(), beforeStop + 44100) << "the stream asked again";
    float loudest = 0;
    for (std::size_t i = beforeStop; i < heard.size(); ++i)
        loudest = std::max(loudest, std::fabs(heard[i]));
    // Only the reverberation of what was heard before the stall dies away.
    EXPECT_LT(loudest, 0.005f) << "nothing was let out";
}
