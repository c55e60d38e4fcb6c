#include "platform/queue/VirtualClock.h"

#include <chrono>

ClockMicros VirtualClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void VirtualClock::attach(std::condition_variable &cv)
{
    std::lock_guard lock(m_mutex);
    m_sleepers[&cv] = Sleeper{};
}

void VirtualClock::detach(std::condition_variable &cv)
{
    std::lock_guard lock(m_mutex);
    m_sleepers.erase(&cv);
    m_changed.notify_all();
}

void VirtualClock::sleepUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv,
                              ClockMicros deadline)
{
    {
        std::lock_guard own(m_mutex);
        Sleeper &s = m_sleepers[&cv];
        if (s.woken || m_now >= deadline) {
            s.woken = false;
            return;
        }
        s.sleeping = true;
        s.deadline = deadline;
        m_changed.notify_all();
    }
    // The predicate reads the clock's state under its mutex while the sleeper's is held:
    // the order is always sleeper's mutex, then the clock's.
    cv.wait(lock, [&] {
        std::lock_guard own(m_mutex);
        const Sleeper &s = m_sleepers[&cv];
        return s.woken || m_now >= s.deadline;
    });
    std::lock_guard own(m_mutex);
    Sleeper &s = m_sleepers[&cv];
    s.sleeping = false;
    s.woken = false;
}

void VirtualClock::wake(std::condition_variable &cv)
{
    {
        std::lock_guard own(m_mutex);
        auto it = m_sleepers.find(&cv);
        if (it != m_sleepers.end())
            it->second.woken = true;
    }
    cv.notify_all();
}

bool VirtualClock::sleepersQuiet()
{
    bool quiet = true;
    for (auto &[cv, s] : m_sleepers) {
        if (s.sleeping && !s.woken && s.deadline > m_now)
            continue;
        quiet = false;
        if (s.sleeping)
            cv->notify_all();
    }
    return quiet;
}

void VirtualClock::advanceTo(ClockMicros t)
{
    std::unique_lock lock(m_mutex);
    // A notify can slip in between a sleeper's check and its wait: poll again every
    // millisecond rather than take the sleepers' mutexes from here.
    auto waitQuiet = [&] {
        while (!sleepersQuiet())
            m_changed.wait_for(lock, std::chrono::milliseconds(1));
    };
    // What was asked before the advance happens at the time it was asked.
    waitQuiet();
    if (t > m_now)
        m_now = t;
    waitQuiet();
}
