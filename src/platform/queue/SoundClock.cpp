#include "platform/queue/SoundClock.h"

#include <algorithm>
#include <cmath>

namespace {
// A stream's pace lies within these, whatever its blocks suggest for a moment.
constexpr double SlowestRate = 0.5;
constexpr double FastestRate = 2.0;

ClockMicros holdStart(const SoundClock::State &s)
{
    return s.heldFrom == NoDeadline ? NoDeadline : std::max(s.heldFrom, s.at);
}

bool inHold(const SoundClock::State &s, ClockMicros t)
{
    const ClockMicros h = holdStart(s);
    return h != NoDeadline && t >= h && t - h < SoundClock::MaxHoldUs;
}

// The clock time up to `t` during which the sound time moved.
ClockMicros movingTime(const SoundClock::State &s, ClockMicros t)
{
    if (t <= s.at)
        return 0;
    const ClockMicros h = holdStart(s);
    if (t <= h)
        return t - s.at;
    return h - s.at + std::max<ClockMicros>(0, t - h - SoundClock::MaxHoldUs);
}

ClockMicros soundOf(const SoundClock::State &s, ClockMicros t)
{
    return s.sound + ClockMicros(std::floor(double(movingTime(s, t)) * s.rate));
}
} // namespace

ClockMicros SoundClock::soundAt(ClockMicros t) const
{
    return soundOf(m_state.load(), t);
}

bool SoundClock::holding(ClockMicros t) const
{
    const State s = m_state.load();
    return t < s.at || inHold(s, t);
}

ClockMicros SoundClock::clockAt(ClockMicros soundTime, ClockMicros t) const
{
    if (soundTime == NoDeadline)
        return NoDeadline;
    const State s = m_state.load();
    if (soundOf(s, t) >= soundTime)
        return t;
    if (inHold(s, t))
        return t + HoldPollUs;
    // Rounded up, so that the sound time has come by then.
    const auto moving = ClockMicros(std::ceil(double(soundTime - s.sound) / s.rate));
    const ClockMicros h = holdStart(s);
    // A hold announced for later may never come: the next block of the stream moves it on.
    if (h == NoDeadline || t < h)
        return s.at + moving;
    return s.at + MaxHoldUs + moving; // after a hold that ran out
}

void SoundClock::sleepUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv,
                            ClockMicros deadline)
{
    m_clock.sleepUntil(lock, cv, clockAt(deadline, m_clock.now()));
}

void SoundClock::holdFrom(ClockMicros t)
{
    const std::lock_guard lock(m_writing);
    State s = m_state.load();
    if (t < s.at || inHold(s, t))
        return;
    s.sound = soundOf(s, t);
    s.at = t;
    s.heldFrom = t;
    m_state.store(s);
}

void SoundClock::goOn(ClockMicros t)
{
    const std::lock_guard lock(m_writing);
    State s = m_state.load();
    s.sound = soundOf(s, t);
    s.at = t;
    s.rate = 1.0;
    s.heldFrom = NoDeadline;
    m_state.store(s);
}

void SoundClock::follow(ClockMicros at, ClockMicros sound, double rate, ClockMicros holdBy)
{
    const std::lock_guard lock(m_writing);
    m_state.store({at, sound, std::clamp(rate, SlowestRate, FastestRate), holdBy});
}
