#include "platform/engine/QueuedCallbackPoster.h"

#include <QMetaObject>

void QueuedCallbackPoster::post(std::int32_t value)
{
    if (!m_callback)
        return;
    QMetaObject::invokeMethod(
        &m_receiver, [callback = m_callback, value] { callback(value); }, Qt::QueuedConnection);
}
