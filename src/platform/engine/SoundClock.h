#pragma once

#include "platform/engine/Clock.h"
#include "platform/engine/SeqLockedValue.h"

#include <mutex>

// The time line of what an output makes heard: the engine's clock less the time the sound was
// held up. While an audio stream starts, or stalls mid-song, nothing can be heard, and the
// song's time stands still with it, at most MaxHoldUs a hold, so that no note falls due unheard
// and the lyrics wait with the music; after that the song goes on without its sound. Outputs
// that are heard as soon as they are sent to never hold it.
// Any thread reads it without a lock; the output writes it.
class SoundClock : public Clock {
public:
    static constexpr ClockMicros MaxHoldUs = 3'000'000;
    // How often a sleeper on this clock looks again while the sound holds.
    static constexpr ClockMicros HoldPollUs = 5'000;

    struct State {
        ClockMicros delay = 0;             // held up by the holds that have ended
        ClockMicros heldFrom = NoDeadline; // clock time from which the sound holds
    };

    explicit SoundClock(Clock &clock) : m_clock(clock) {}

    Clock &clock() const { return m_clock; }

    // The sound time now.
    ClockMicros now() const override { return soundAt(m_clock.now()); }
    // The sound time at clock time `t`, as far as is known now.
    ClockMicros soundAt(ClockMicros t) const { return t - delayAt(t); }
    ClockMicros delayAt(ClockMicros t) const;
    // True while the sound holds at clock time `t`.
    bool holding(ClockMicros t) const;
    // The clock time at which sound time `soundTime` comes, as far as is known at clock time
    // `t`: while the sound holds, `t` + HoldPollUs, as the hold may end at any moment.
    ClockMicros clockAt(ClockMicros soundTime, ClockMicros t) const;

    // Sleepers sleep on the engine's clock.
    void attach(std::condition_variable &cv) override { m_clock.attach(cv); }
    void detach(std::condition_variable &cv) override { m_clock.detach(cv); }
    void sleepUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv,
                    ClockMicros deadline) override;
    void wake(std::condition_variable &cv) override { m_clock.wake(cv); }

    // The output's side.
    State state() const { return m_state.load(); }
    // The sound holds from clock time `t`, unless it already holds.
    void holdFrom(ClockMicros t);
    // The sound goes on from clock time `t` at the sound time it has reached (a hold ends).
    void goOn(ClockMicros t);
    // The sound flows, `delay` behind the clock; it holds from `by` unless told again before.
    void flows(ClockMicros delay, ClockMicros by);
    // The sound goes on flowing; it holds from `by` unless told again before.
    void expectBy(ClockMicros by);

private:
    Clock &m_clock;
    std::mutex m_writing; // serialises the writers
    SeqLockedValue<State> m_state;
};
