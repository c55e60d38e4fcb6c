/*
 * Queues engine callback values and sound-change notices onto the thread owning m_receiver,
 * dropping values from ended runs.
 */
#include "platform/engine/QueuedCallbackPoster.h"

#include <QMetaObject>

void QueuedCallbackPoster::post(std::int32_t value, std::uint64_t run)
{
    if (!m_callback)
        return;
    // The call dies with m_receiver, so it never outlives `this`.
    QMetaObject::invokeMethod(
        &m_receiver,
        [this, value, run] {
            // The run is checked when the queued call runs, not when it was posted, so beginRun in
            // between drops it.
            if (m_run.load() == run)
                m_callback(value);
        },
        Qt::QueuedConnection);
}

void QueuedCallbackPoster::soundChanged()
{
    if (!m_soundChanged)
        return;
    // Sound-change notices carry no run number and are never dropped.
    QMetaObject::invokeMethod(
        &m_receiver, [this] { m_soundChanged(); }, Qt::QueuedConnection);
}
