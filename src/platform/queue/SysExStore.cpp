/*
 * Hands out numbered references to stored System Exclusive data, all under one mutex in one
 * process-wide instance.
 */
#include "platform/queue/SysExStore.h"

SysExStore &SysExStore::instance()
{
    static SysExStore store;
    return store;
}

quint32 SysExStore::add(const QByteArray &data)
{
    QMutexLocker lock(&m_mutex);
    quint32 ref = m_next++;
    // After wrap-around the counter skips 0, the reference for no data.
    if (m_next == 0)
        m_next = 1;
    m_data.insert(ref, data);
    return ref;
}

QByteArray SysExStore::get(quint32 reference) const
{
    QMutexLocker lock(&m_mutex);
    return m_data.value(reference);
}

void SysExStore::clear()
{
    QMutexLocker lock(&m_mutex);
    m_data.clear();
}

int SysExStore::size() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_data.size());
}
