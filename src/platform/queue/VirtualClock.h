#pragma once

#include "platform/queue/Clock.h"

#include <map>

// A clock that only moves when a test moves it. advanceTo() returns once every attached
// sleeper has done all the work then due and sleeps again, so a test can assert exact times.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(ClockMicros start = 0) : m_now(start) {}

    ClockMicros now() const override;
    void attach(std::condition_variable &cv) override;
    void detach(std::condition_variable &cv) override;
    void sleepUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv,
                    ClockMicros deadline) override;
    void wake(std::condition_variable &cv) override;

    // Moves to `t` (never backwards) and waits until every sleeper has caught up.
    void advanceTo(ClockMicros t);
    void advanceToMs(std::int64_t ms) { advanceTo(ms * 1000); }
    void advanceByMs(std::int64_t ms) { advanceTo(now() + ms * 1000); }
    // Waits until every sleeper has finished what it was woken for (advanceTo(now())).
    void settle() { advanceTo(now()); }

private:
    struct Sleeper {
        bool sleeping = false;
        bool woken = false;
        ClockMicros deadline = NoDeadline;
    };
    bool sleepersQuiet();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    ClockMicros m_now;
    std::map<std::condition_variable *, Sleeper> m_sleepers;
};
