/*
 * Runs blocking calls on detached worker threads while the caller waits at most a time limit. A
 * call is queued, and a thread starts only when queued calls outnumber idle threads. Idle threads
 * exit after a minute with nothing queued. The shared State is never destroyed, so workers blocked
 * at exit still find it.
 */
#include "platform/guarded/BlockingCallPool.h"

#include "platform/guarded/StallFreeMounts.h"
#include "platform/guarded/ThreadStart.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

namespace {

// An idle worker with nothing queued for this long ends.
constexpr auto IdleThreadLifetime = std::chrono::seconds(60);

} // namespace

struct BlockingCallPool::State {
    struct Call {
        std::function<void()> run;
        std::promise<void> done;
    };

    std::mutex mutex;
    std::condition_variable queued;
    std::deque<Call> calls;
    int threads = 0;
    int idle = 0;

    void work()
    {
        std::unique_lock lock(mutex);
        // A worker counts as idle while it waits, so start can tell whether a new thread is
        // needed.
        ++idle;
        for (;;) {
            // Returns false only when the wait timed out with the queue still empty.
            const bool got =
                queued.wait_for(lock, IdleThreadLifetime, [&] { return !calls.empty(); });
            --idle;
            if (!got) {
                --threads;
                return;
            }
            Call call = std::move(calls.front());
            calls.pop_front();
            // Unlocked while the call runs, so other calls can be queued and taken meanwhile.
            lock.unlock();
            call.run();
            lock.lock();
            // Free again before the caller hears of it, so its next call finds this thread.
            ++idle;
            call.done.set_value();
        }
    }
};

BlockingCallPool &BlockingCallPool::instance()
{
    static BlockingCallPool pool;
    return pool;
}

// Never destroyed: a thread still blocked in a call at exit must find it alive.
BlockingCallPool::State &BlockingCallPool::state()
{
    static State *s = new State;
    return *s;
}

bool BlockingCallPool::run(std::function<void()> call, std::chrono::milliseconds limit)
{
    const std::future<void> done = start(std::move(call));
    // False when no thread could start (invalid future) or the limit passed; a late call still
    // runs to the end on its thread.
    return done.valid() && done.wait_for(limit) == std::future_status::ready;
}

std::future<void> BlockingCallPool::start(std::function<void()> call)
{
    State &s = state();
    std::future<void> done;
    {
        const std::lock_guard lock(s.mutex);
        State::Call queued{std::move(call), {}};
        done = queued.done.get_future();
        s.calls.push_back(std::move(queued));
        // Idle 1 with 2 calls now queued starts a thread; idle 1 with 1 call does not.
        if (size_t(s.idle) < s.calls.size()) {
            if (!startDetachedThread([&s] { s.work(); })) {
                s.calls.pop_back(); // no thread would ever take it
                return {};
            }
            ++s.threads;
        }
    }
    // Notified after the lock is released, so the woken worker can take the mutex at once.
    s.queued.notify_one();
    return done;
}

int BlockingCallPool::threadCount() const
{
    State &s = state();
    const std::lock_guard lock(s.mutex);
    return s.threads;
}

bool BlockingCallPool::runFileRead(std::function<void()> read, std::chrono::milliseconds limit)
{
    // With every mount stall-free the read runs on the caller's thread, with no limit.
    if (StallFreeMounts::all()) {
        read();
        return true;
    }
    return run(std::move(read), limit);
}
