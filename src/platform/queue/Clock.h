#pragma once

#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>

// Clock times are microseconds on one monotonic time line.
using ClockMicros = std::int64_t;
constexpr ClockMicros NoDeadline = std::numeric_limits<ClockMicros>::max();

// A call that a thread of a clock hands to a thread outside it, one that may block (an open that
// waits for a sound server). Kept from before the hand-over until the call returns: a virtual
// clock moves on only once the call has answered, or while the call itself sleeps on the clock,
// so that what a test sees never depends on when the other thread ran.
class HandedOverCall {
public:
    virtual ~HandedOverCall() = default; // the call returned, or will never run
    // On the thread that makes the call, before it makes it.
    virtual void begin() {}
};

// The time source of the engine's threads. Each thread that waits on a clock owns a
// condition variable and the mutex guarding its state; it sleeps through the clock so that a
// virtual clock can tell when every such thread has caught up with an advance.
class Clock {
public:
    virtual ~Clock() = default;

    virtual ClockMicros now() const = 0;

    // A sleeper announces itself before its thread starts and leaves when it ends.
    virtual void attach(std::condition_variable &) {}
    virtual void detach(std::condition_variable &) {}

    // Sleeps until now() >= deadline or until wake(cv); `lock` holds the sleeper's mutex and is
    // released meanwhile. May return early: the caller re-checks its state.
    virtual void sleepUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv,
                            ClockMicros deadline) = 0;

    // Wakes the sleeper of `cv`. Call it with that sleeper's mutex held, after changing its state.
    virtual void wake(std::condition_variable &cv) = 0;

    // Announces a call about to be handed to another thread.
    virtual std::unique_ptr<HandedOverCall> handOver()
    {
        return std::make_unique<HandedOverCall>();
    }
};

// The program's clock: std::chrono::steady_clock.
class SteadyClock : public Clock {
public:
    ClockMicros now() const override;
    void sleepUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv,
                    ClockMicros deadline) override;
    void wake(std::condition_variable &cv) override { cv.notify_all(); }
};
