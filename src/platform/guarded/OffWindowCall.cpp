#include "platform/guarded/OffWindowCall.h"

#include "platform/guarded/BlockingCallPool.h"
#include "platform/guarded/StallFreeMounts.h"

#include <QMetaObject>

#include <mutex>

// Where a call on the pool hands its answer over: to the window's thread while the call is still
// the one its object waits for.
struct OffWindowCall::Mailbox {
    std::mutex mutex;
    QObject *context = nullptr; // null once the object has gone
    quint64 current = 0;
};

OffWindowCall::OffWindowCall() : m_mailbox(std::make_shared<Mailbox>())
{
    m_mailbox->context = &m_context;
}

OffWindowCall::~OffWindowCall()
{
    const std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->context = nullptr;
}

bool OffWindowCall::start(Work work)
{
    quint64 call = 0;
    {
        const std::lock_guard lock(m_mailbox->mutex);
        call = ++m_mailbox->current;
    }
    m_busy = true;
    if (StallFreeMounts::all()) {
        deliver(call, work());
        return true;
    }
    auto away = [mailbox = m_mailbox, self = this, call, work = std::move(work)] {
        std::function<void()> answer = work();
        const std::lock_guard lock(mailbox->mutex);
        if (!mailbox->context || mailbox->current != call)
            return;
        // Runs only while the context, and so the object, is there.
        QMetaObject::invokeMethod(
            mailbox->context, [self, call, answer] { self->deliver(call, answer); },
            Qt::QueuedConnection);
    };
    if (BlockingCallPool::instance().start(std::move(away)).valid())
        return true;
    m_busy = false;
    return false;
}

void OffWindowCall::cancel()
{
    const std::lock_guard lock(m_mailbox->mutex);
    ++m_mailbox->current;
    m_busy = false;
}

void OffWindowCall::deliver(quint64 call, const std::function<void()> &answer)
{
    {
        const std::lock_guard lock(m_mailbox->mutex);
        if (call != m_mailbox->current)
            return;
    }
    m_busy = false;
    if (answer)
        answer();
}
