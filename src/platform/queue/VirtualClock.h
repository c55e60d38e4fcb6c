#pragma once

#include "platform/queue/Clock.h"

#include <map>
#include <memory>
#include <thread>
#include <vector>

// A clock that only moves when a test moves it. advanceTo() returns once every attached
// sleeper has done all the work then due and sleeps again, and every call handed over to
// another thread has returned or sleeps on the clock, so a test can assert exact times.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(ClockMicros start = 0) : m_now(start) {}

    ClockMicros now() const override;
    void attach(std::condition_variable &cv) override;
    void detach(std::condition_variable &cv) override;
    void sleepUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv,
                    ClockMicros deadline) override;
    void wake(std::condition_variable &cv) override;
    std::unique_ptr<HandedOverCall> handOver() override;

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
        std::thread::id thread; // the one that sleeps on it
    };
    // A handed-over call, shared with its handle, which may outlive the clock.
    struct Call;
    class CallHandle;

    bool asleep(const Sleeper &s) const;
    bool sleepersQuiet();
    bool callsQuiet();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    ClockMicros m_now;
    std::map<std::condition_variable *, Sleeper> m_sleepers;
    std::vector<std::shared_ptr<Call>> m_calls;
};
