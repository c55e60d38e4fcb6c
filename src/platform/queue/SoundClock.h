#pragma once

#include "platform/queue/Clock.h"
#include "platform/queue/SeqLockedValue.h"

#include <mutex>

// The time line of what an output makes heard: at each moment of the engine's clock, the song's
// sound time then heard. An output that is heard as soon as it is sent to (an ALSA port) leaves
// it on the clock. The built-in synthesizer sets it from its stream: the sound time is the time
// of the frame being heard, so a sink slower or faster than the clock plays the song as much
// slower or faster, and lyrics and position go with it. While a stream starts or stalls nothing
// is heard and the sound time stands, at most MaxHoldUs a hold, so that no note falls due unheard
// and the lyrics wait with the music; after that the song goes on without its sound.
// Any thread reads it without a lock; the output writes it.
class SoundClock : public Clock {
public:
    static constexpr ClockMicros MaxHoldUs = 3'000'000;
    // How often a sleeper on this clock looks again while the sound holds.
    static constexpr ClockMicros HoldPollUs = 5'000;

    // The sound time stands at `sound` until clock time `at`, then moves on `rate` sound
    // microseconds a clock microsecond, until it holds from `heldFrom`.
    struct State {
        ClockMicros at = 0;
        ClockMicros sound = 0;
        double rate = 1.0;
        ClockMicros heldFrom = NoDeadline;
    };

    explicit SoundClock(Clock &clock) : m_clock(clock) {}

    Clock &clock() const { return m_clock; }

    // The sound time now.
    ClockMicros now() const override { return soundAt(m_clock.now()); }
    // The sound time at clock time `t`, as far as is known now.
    ClockMicros soundAt(ClockMicros t) const;
    // How far the sound time is behind the clock at clock time `t`.
    ClockMicros delayAt(ClockMicros t) const { return t - soundAt(t); }
    // True while the sound time stands at clock time `t`: a hold, or a stream's sound that has
    // not reached the ear yet.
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
    std::unique_ptr<HandedOverCall> handOver() override { return m_clock.handOver(); }

    // The output's side.
    State state() const { return m_state.load(); }
    // The sound holds from clock time `t`, unless it already holds.
    void holdFrom(ClockMicros t);
    // The sound goes on from clock time `t` at the sound time it has reached, at the clock's
    // pace (a hold ends; no stream sets the pace).
    void goOn(ClockMicros t);
    // The stream's pace: the sound time stands at `sound` until clock time `at`, then moves on
    // at `rate`; it holds from `holdBy` unless told again before.
    void follow(ClockMicros at, ClockMicros sound, double rate, ClockMicros holdBy);

private:
    Clock &m_clock;
    std::mutex m_writing; // serialises the writers
    SeqLockedValue<State> m_state;
};
