#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A start run on a thread of its own that waits until the test lets it go, at most `limitMs`
// (a start the test cannot reach ends there), and tells whether it was let go in time.
class HeldStart {
public:
    int limitMs = 10000;

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_holding = true;
        m_freed.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return m_free; });
        m_holding = false;
        m_inTime = m_free;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free = true;
        m_freed.notify_all();
    }
    // The start has begun and waits.
    bool holding() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_holding;
    }
    bool releasedInTime() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_inTime;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    bool m_holding = false;
    bool m_free = false;
    bool m_inTime = false;
};
