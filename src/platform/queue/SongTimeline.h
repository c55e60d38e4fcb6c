#pragma once

#include "platform/queue/Clock.h"

#include <cstdint>

// Maps song time (the queue's time base) to clock time under a tempo percent p:
// clock time = song time x (1 - p/200) for p > 0 and x (1 - p/100) for p <= 0, so +50 plays
// a second of song in 750 ms and -50 in 1500 ms. p is held within -100..100.
// Song time is kept in microseconds so that re-anchoring never loses a fraction.
class SongTimeline {
public:
    // Song time `songUs` is heard at clock time `clockNow`.
    void anchor(std::int64_t songUs, ClockMicros clockNow);
    // Changes the tempo at `clockNow` without moving the position.
    void setTempo(int percent, ClockMicros clockNow);
    int tempo() const { return m_percent; }

    std::int64_t songAt(ClockMicros clock) const;
    // The first clock time at which songAt() reaches `songUs`.
    ClockMicros clockAt(std::int64_t songUs) const;

private:
    // clock = song x num / den
    std::int64_t m_num = 1;
    std::int64_t m_den = 1;
    int m_percent = 0;
    std::int64_t m_songUs = 0;
    ClockMicros m_clock = 0;
};
