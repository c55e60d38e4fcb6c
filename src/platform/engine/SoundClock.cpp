/*
 * Derives sound time from the engine clock using a State of finished-hold delay plus an optional
 * hold start. Readers load the State lock-free and add the current hold's length, capped at
 * MaxHoldUs; writers serialise on m_writing, then load, change and store it.
 */
#include "platform/engine/SoundClock.h"

#include <algorithm>

namespace {
// Length of the current hold at `t`: heldFrom 1,000,000 and t 1,500,000 give 500,000; t 5,000,000
// gives the cap, 3,000,000. A heldFrom still in the future counts nothing.
ClockMicros heldAt(const SoundClock::State &s, ClockMicros t)
{
    if (s.heldFrom == NoDeadline || t <= s.heldFrom)
        return 0;
    return std::min(t - s.heldFrom, SoundClock::MaxHoldUs);
}

// Once a hold has lasted MaxHoldUs it stops holding, although heldFrom stays set.
bool holdsAt(const SoundClock::State &s, ClockMicros t)
{
    return s.heldFrom != NoDeadline && t >= s.heldFrom && t - s.heldFrom < SoundClock::MaxHoldUs;
}
} // namespace

ClockMicros SoundClock::delayAt(ClockMicros t) const
{
    const State s = m_state.load();
    return s.delay + heldAt(s, t);
}

bool SoundClock::holding(ClockMicros t) const
{
    return holdsAt(m_state.load(), t);
}

ClockMicros SoundClock::clockAt(ClockMicros soundTime, ClockMicros t) const
{
    if (soundTime == NoDeadline)
        return NoDeadline;
    const State s = m_state.load();
    // The hold may end at any moment, so sleepers are woken again after a short poll.
    if (holdsAt(s, t))
        return t + HoldPollUs;
    return soundTime + s.delay + heldAt(s, t);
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
    // An ongoing hold keeps its start; only a new or expired one restarts from `t`.
    if (holdsAt(s, t))
        return;
    s.delay += heldAt(s, t); // a hold that ran out keeps the time it held
    s.heldFrom = t;
    m_state.store(s);
}

void SoundClock::goOn(ClockMicros t)
{
    const std::lock_guard lock(m_writing);
    State s = m_state.load();
    // Folds the time held so far into delay before clearing the hold.
    s.delay += heldAt(s, t);
    s.heldFrom = NoDeadline;
    m_state.store(s);
}

void SoundClock::flows(ClockMicros delay, ClockMicros by)
{
    const std::lock_guard lock(m_writing);
    // Replaces both fields; `by` usually lies ahead, so no time is held until it is reached.
    m_state.store({delay, by});
}

void SoundClock::expectBy(ClockMicros by)
{
    const std::lock_guard lock(m_writing);
    State s = m_state.load();
    // Moves the pending hold's start and leaves delay as it is.
    s.heldFrom = by;
    m_state.store(s);
}
