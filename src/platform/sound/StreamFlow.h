#pragma once

#include "platform/queue/SoundClock.h"

#include <array>
#include <cstdint>

class SynthRenderer;

// Where the blocks a stream asks for lie on the song's time line, and the pace this sets for the
// sound clock. A stream that starts asks unevenly (it fills its server's buffer): until it asks
// steadily its blocks are lead-in and the sound holds, then the song goes on where the sound
// clock stands. From there the frames are the song's time line: the sound time is the time of
// the frame being heard, followed smoothly from block to block, so a sink slower or faster than
// the clock plays the song as much slower or faster. A stream that comes back late goes on where
// its frames stopped, the sound having held meanwhile; what lies beyond the longest hold is
// skipped. The frames go no further on the song's time line than the engine has handed over its
// messages: past that the song holds while the synthesizer sounds on, as in a stall, so that no
// message is heard late and the sound time shows the hold. Used on the stream's thread only.
class StreamFlow {
public:
    StreamFlow(SoundClock &sound, int sampleRate, int periodSize);

    // A new stream: its first blocks are lead-in.
    void restart();
    // The block of `frames` frames from `firstFrame`, asked for at clock time `now` and heard
    // `latency` later (-1: the stream cannot tell), with every message due before `horizon`
    // handed over: moves the renderer's anchor where the block starts anew, and tells the sound
    // clock its pace.
    void place(SynthRenderer &renderer, std::int64_t firstFrame, int frames, ClockMicros now,
               ClockMicros latency, ClockMicros horizon);
    // How long before its due time a message must reach the synthesizer to be heard on time.
    ClockMicros lead() const { return m_lead; }

private:
    bool calledSteadily(ClockMicros now);
    // Moves the anchor back so that the block ends no later than `horizon` on the song's time
    // line; true when it did.
    bool holdAtHorizon(SynthRenderer &renderer, std::int64_t firstFrame, int frames,
                       ClockMicros horizon) const;
    // The sound time stands until it reaches `frameTime` as that frame is heard, at `heardAt`,
    // or jumps there when it is further on than the time left allows.
    void meet(ClockMicros frameTime, ClockMicros heardAt, ClockMicros now, ClockMicros holdBy);
    // A block of a flowing stream: the pace moves toward the frames' own.
    void follow(ClockMicros frameTime, ClockMicros heardAt, ClockMicros now, ClockMicros blockUs,
                ClockMicros holdBy);
    ClockMicros durationOf(std::int64_t frames) const;
    // The renderer's anchor at which frame `frame` is the song's sound at `time`.
    ClockMicros anchorFor(std::int64_t frame, ClockMicros time) const;

    SoundClock &m_sound;
    const int m_rate;
    const ClockMicros m_period;
    // Clock times of the stream's last calls, the newest last.
    std::array<ClockMicros, 4> m_calls{};
    bool m_leadIn = true;
    bool m_firstLeadIn = true; // no lead-in block has been placed since restart()
    double m_pace = 1.0;       // the frames' pace against the clock, as learnt so far
    ClockMicros m_lead = 0;
};
