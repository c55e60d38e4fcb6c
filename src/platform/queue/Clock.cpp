/*
 * Real-time clock: now() counts microseconds of std::chrono::steady_clock, and sleepUntil() waits
 * on the sleeper's condition variable until that time.
 */
#include "platform/queue/Clock.h"

#include <chrono>

ClockMicros SteadyClock::now() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::sleepUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv,
                             ClockMicros deadline)
{
    // NoDeadline waits with no timeout and ends only on a wake.
    if (deadline == NoDeadline) {
        cv.wait(lock);
        return;
    }
    using namespace std::chrono;
    // The deadline is converted back from microseconds to a steady_clock time point.
    cv.wait_until(lock, steady_clock::time_point(microseconds(deadline)));
}
