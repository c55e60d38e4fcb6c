/*
 * Queues one clock hand-over per announced open, oldest first. On the opening thread, the wrapped
 * opener takes the oldest and begins it before calling the real opener. withdraw drops the newest
 * when no thread took it.
 */
#include "platform/sound/OpenHandOver.h"

#include <deque>
#include <mutex>

// The announced opens not yet begun, in the order they were handed over.
struct OpenHandOver::Pending {
    std::mutex mutex;
    std::deque<std::unique_ptr<HandedOverCall>> calls;

    std::unique_ptr<HandedOverCall> take()
    {
        const std::lock_guard lock(mutex);
        if (calls.empty())
            return nullptr;
        std::unique_ptr<HandedOverCall> call = std::move(calls.front());
        calls.pop_front();
        return call;
    }
};

// The queue is shared so that a wrapped opener can outlive this object.
OpenHandOver::OpenHandOver(Clock &clock) : m_clock(clock), m_pending(std::make_shared<Pending>()) {}

AudioStreamOpener OpenHandOver::wrap(AudioStreamOpener opener) const
{
    return [opener = std::move(opener), pending = m_pending](const AudioStreamFormat &format,
                                                             AudioStream::Render render) {
        // Ended, which tells the clock, once the open has returned.
        const std::unique_ptr<HandedOverCall> call = pending->take();
        // With nothing announced, the opener runs without a hand-over.
        if (call)
            call->begin();
        return opener(format, std::move(render));
    };
}

void OpenHandOver::announce()
{
    // The hand-over is made before the lock is taken.
    std::unique_ptr<HandedOverCall> call = m_clock.handOver();
    const std::lock_guard lock(m_pending->mutex);
    m_pending->calls.push_back(std::move(call));
}

void OpenHandOver::withdraw()
{
    // Declared before the lock, so the call is destroyed after the mutex is released.
    std::unique_ptr<HandedOverCall> call;
    const std::lock_guard lock(m_pending->mutex);
    if (m_pending->calls.empty())
        return;
    call = std::move(m_pending->calls.back());
    m_pending->calls.pop_back();
}
