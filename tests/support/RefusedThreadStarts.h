#pragma once

#include "platform/guarded/BlockingCallPool.h"
#include "platform/guarded/ThreadStart.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

// A system that refuses the program every new thread for the object's life, as a host's
// account at its process limit does. The blocking-call pool's threads are kept busy meanwhile,
// so that a call needs a new thread there as well.
class RefusedThreadStarts {
public:
    RefusedThreadStarts()
    {
        const int threads = BlockingCallPool::instance().threadCount();
        auto released = m_release.get_future().share();
        for (int i = 0; i < threads; ++i)
            BlockingCallPool::instance().start([busy = m_busy, released] {
                ++*busy;
                released.wait();
            });
        // Each one takes a thread of its own: a free one, or one started for it.
        while (*m_busy < threads)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        setThreadStartsRefused(true);
    }
    ~RefusedThreadStarts()
    {
        setThreadStartsRefused(false);
        m_release.set_value();
    }
    RefusedThreadStarts(const RefusedThreadStarts &) = delete;
    RefusedThreadStarts &operator=(const RefusedThreadStarts &) = delete;

private:
    std::promise<void> m_release;
    std::shared_ptr<std::atomic<int>> m_busy = std::make_shared<std::atomic<int>>(0);
};
