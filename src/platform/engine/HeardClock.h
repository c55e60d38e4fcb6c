#pragma once

#include "platform/queue/Clock.h"

// The clock of what the installed engine makes heard: `clock` less the time the engine's
// device held the song's sound while its stream started or stalled. Deadlines counted in song
// time (the countdown to the next line, the next chord) run on it, so they wait with the music.
class HeardClock : public Clock {
public:
    explicit HeardClock(const Clock &clock) : m_clock(clock) {}

    ClockMicros now() const override;
    // Nothing sleeps on it.
    void sleepUntil(std::unique_lock<std::mutex> &, std::condition_variable &, ClockMicros) override
    {
    }
    void wake(std::condition_variable &) override {}

private:
    const Clock &m_clock;
};
