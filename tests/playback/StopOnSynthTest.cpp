// Stop on the built-in synthesizer while a song rings with many voices, through the player,
// the engine and the synthesizer as the program assembles them (virtual clock, no audio
// driver): whatever the Stop ends at once and whenever it comes, the synthesizer goes to rest,
// and the next song wakes it, sounds, and lets it rest again after its end.
#include "core/neighbours/SharedState.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/MidiEngine.h"
#include "playback/player/PlayerTimers.h"
#include "support/KaraokeSong.h"
#include "support/SongOnSilentSynth.h"
#include "support/TempAppHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Loud enough to be a note, not a tail.
constexpr float Heard = 0.01f;

// Strings every 20 ms, each followed by 18 expression changes: the release of each note rings
// on under the next ones, so the synthesizer runs at its full polyphony.
KaraokeSong ringingStrings()
{
    KaraokeSong song;
    song.lengthMs = 6000;
    song.noteEveryMs = 20;
    song.noteLengthMs = 19;
    song.extraControllersPerNote = 18;
    song.program = 48;
    return song;
}

float loudest(const std::vector<float> &samples, std::size_t from)
{
    float most = 0;
    for (std::size_t i = from; i < samples.size(); ++i)
        most = std::max(most, std::fabs(samples[i]));
    return most;
}

// Moves the clock on in steps of `stepMs` until the synthesizer pauses, for at most `limitMs`;
// returns how long that took, or -1.
qint64 msUntilPaused(SongOnSilentSynth &s, int stepMs, qint64 limitMs)
{
    const qint64 from = s.timers.nowMs();
    while (!s.synth.synth().pausedWhenIdle() && s.timers.nowMs() - from < limitMs)
        PlayerOnEngine::runUntil(s.timers, s.timers.nowMs() + stepMs);
    return s.synth.synth().pausedWhenIdle() ? s.timers.nowMs() - from : -1;
}

// The next song wakes the synthesizer and is heard; after the song's end it rests again.
void expectNextSongHeardThenRest(SongOnSilentSynth &s, TempAppHome &home)
{
    const std::size_t quietAt = s.synth.synth().renderedLeft().size();
    KaraokeSong next;
    next.lengthMs = 1000;
    s.play(home.writeFile("next.kar", next.toBytes()));
    const qint64 startedAt = s.timers.nowMs();
    while (sharedState().player.Playing || s.timers.nowMs() - startedAt < 500) {
        PlayerOnEngine::runUntil(s.timers, s.timers.nowMs() + 10);
        ASSERT_LT(s.timers.nowMs() - startedAt, 10000) << "the next song never ended";
    }
    EXPECT_GT(loudest(s.synth.synth().renderedLeft(), quietAt), Heard) << "the next song sounded";
    EXPECT_GE(msUntilPaused(s, 100, 5000), 0) << "the synthesizer still runs 5 s after the end";
}

// A moment of a song's start, from its load to its first second, at which the host may
// press Stop.
struct StopMoment {
    const char *name;
    std::function<bool(SongOnSilentSynth &)> reached;
};

qint32 songPosition()
{
    const qint32 position = mMidiOutPosition();
    return position == MidiEngine::NoPosition ? -1 : position;
}

} // namespace

TEST(SynthesizerAfterStop, AStopThatEndsANoteAmongFullPolyphonyStillLetsItRest)
{
    TempAppHome home;
    SongOnSilentSynth s(home.writeFile("strings.kar", ringingStrings().toBytes()));
    // Stop at the time of a note 3 s in: its note on and the Stop's All Sound Off reach the
    // synthesizer before the same block of its own, as on a busy machine that hands them over
    // late. The note takes a ringing voice; the Stop ends every voice.
    qint32 position = -1;
    while (s.timers.nowMs() < 20000 && !(position >= 3000 && position % 20 == 0)) {
        PlayerOnEngine::runUntil(s.timers, s.timers.nowMs() + 1);
        position = mMidiOutPosition();
        if (position >= 99999999)
            position = -1;
    }
    ASSERT_GE(position, 3000) << "the song never played";
    ASSERT_GT(loudest(s.synth.synth().renderedLeft(), 0), Heard) << "the song sounded";
    s.player.StopSong();
    // The synthesizer renders the next second late, in large blocks.
    s.synth.clock.advanceByMs(1000);
    const qint64 rested = msUntilPaused(s, 100, 4000);
    EXPECT_GE(rested, 0) << "the synthesizer still runs 5 s after the Stop";

    expectNextSongHeardThenRest(s, home);
}

TEST(SynthesizerAfterStop, AStopAtAnyMomentOfTheSongsStartLetsItRest)
{
    // The window takes a few ms for each of its steps, as on a busy machine: the song's start
    // (its table built, its first records queued, the engine started) spreads over a while.
    // A Stop the player let pass before the engine started would have the song start after
    // it, cut where the Stop closed its file: the notes it never ends would ring on for good.
    constexpr int StepCostMs = 3;
    const StopMoment moments[] = {
        {"as the load wakes the synthesizer, before the table is built",
         [](SongOnSilentSynth &) { return true; }},
        {"while the table is built", [](SongOnSilentSynth &s) { return s.song.LoadingControls; }},
        {"as the first records are queued",
         [](SongOnSilentSynth &s) { return s.player.playState().QueueingEvents; }},
        {"between two queueing ticks",
         [](SongOnSilentSynth &s) {
             const PlayState &play = s.player.playState();
             return play.QueuePending && play.OutputIndex > 1;
         }},
        {"with the engine's start armed",
         [](SongOnSilentSynth &s) { return s.player.timers().TimerGoPlay->isActive(); }},
        {"as the engine starts", [](SongOnSilentSynth &) { return songPosition() >= 0; }},
        {"after its first blocks", [](SongOnSilentSynth &) { return songPosition() >= 50; }},
        {"a second in", [](SongOnSilentSynth &) { return songPosition() >= 1000; }},
    };
    KaraokeSong strings = ringingStrings();
    strings.lengthMs = 20000;
    for (const StopMoment &moment : moments) {
        SCOPED_TRACE(moment.name);
        TempAppHome home;
        SongOnSilentSynth s;
        s.timers.setCallbackCostMs(StepCostMs);
        // The window has shown for a while: the synthesizer rests, and the song wakes it.
        ASSERT_GE(msUntilPaused(s, 100, 3000), 0) << "the synthesizer never rested";
        s.play(home.writeFile("strings.kar", strings.toBytes()));
        bool stopped = false;
        const auto stopWhenReached = [&] {
            if (!stopped && moment.reached(s)) {
                stopped = true;
                s.player.StopSong();
            }
        };
        s.timers.afterEachCallback = stopWhenReached;
        stopWhenReached();
        const qint64 playedAt = s.timers.nowMs();
        while (!stopped && s.timers.nowMs() - playedAt < 10000)
            PlayerOnEngine::runUntil(s.timers, s.timers.nowMs() + 1);
        s.timers.afterEachCallback = nullptr;
        ASSERT_TRUE(stopped) << "the moment never came";
        const qint64 stoppedAt = s.timers.nowMs();
        // The synthesizer renders the next second late, in large blocks; the window's timers
        // catch up after it.
        s.synth.clock.advanceByMs(1000);
        PlayerOnEngine::runUntil(s.timers, stoppedAt + 5000);
        EXPECT_TRUE(s.synth.synth().pausedWhenIdle()) << "the synthesizer runs 5 s after the Stop";
        expectNextSongHeardThenRest(s, home);
    }
}
