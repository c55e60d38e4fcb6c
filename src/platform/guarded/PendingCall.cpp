/*
 * A shared PendingCall is the one record of a pool call that callers wait on. start() stamps its
 * start time and gives the pool a task that runs the work and then answer(). Waiters sleep on the
 * condition variable until m_done is set, a deadline passes or their stop flag is raised. answer()
 * sets m_done, wakes every waiter and removes the call from UnansweredCalls.
 */
#include "platform/guarded/PendingCall.h"

#include "platform/guarded/BlockingCallPool.h"
#include "platform/guarded/UnansweredCalls.h"

#include <utility>

PendingCall::PendingCall(QByteArray path, TimePoint since) : m_path(std::move(path)), m_since(since)
{
}

std::shared_ptr<PendingCall> PendingCall::start(const QByteArray &path, std::function<void()> work)
{
    // The time is taken before the pool starts, so every deadline built from since() includes the
    // wait for a thread.
    auto call = std::make_shared<PendingCall>(path, std::chrono::steady_clock::now());
    const bool started = BlockingCallPool::instance()
                             .start([call, work = std::move(work)] {
                                 // The task holds a share of `call`, so it stays alive until
                                 // answer() runs, even after every waiter has let go of it.
                                 work();
                                 call->answer();
                             })
                             .valid();
    return started ? call : nullptr;
}

bool PendingCall::answered() const
{
    const std::lock_guard lock(m_mutex);
    return m_done;
}

bool PendingCall::waitUntil(TimePoint deadline, const std::atomic<bool> *stop)
{
    std::unique_lock lock(m_mutex);
    // Returns m_done rather than the result of the wait: a wait that timed out or was stopped
    // reports false unless the call answered meanwhile.
    m_answered.wait_until(lock, deadline, [&] { return m_done || (stop && *stop); });
    return m_done;
}

void PendingCall::wait()
{
    std::unique_lock lock(m_mutex);
    m_answered.wait(lock, [&] { return m_done; });
}

void PendingCall::wake()
{
    // Taken once, so that a waiter is either asleep or yet to look at its flag.
    {
        const std::lock_guard lock(m_mutex);
    }
    m_answered.notify_all();
}

void PendingCall::answer()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock, so a waiter between checking its condition and going to sleep cannot
        // miss the notify.
        m_done = true;
    }
    m_answered.notify_all();
    UnansweredCalls::forget(*this);
}
