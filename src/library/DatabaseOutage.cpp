#include "library/DatabaseOutage.h"

#include "platform/db/DbConnection.h"
#include "platform/db/SqliteFileGuard.h"

#include <mutex>

namespace {

// Often enough that the database goes soon after its limit, seldom enough to cost nothing.
constexpr int LookEveryMs = 100;

} // namespace

// Hands the listener's calls to the outage while it lives, from any thread.
struct DatabaseOutage::Relay {
    std::mutex mutex;
    DatabaseOutage *outage = nullptr;

    void tell(const QString &path)
    {
        const std::lock_guard lock(mutex);
        if (outage)
            QMetaObject::invokeMethod(
                outage, [o = outage, path] { o->met(path); }, Qt::QueuedConnection);
    }
};

DatabaseOutage::DatabaseOutage(QObject *parent)
    : QObject(parent), m_relay(std::make_shared<Relay>())
{
    m_relay->outage = this;
    m_timer.setInterval(LookEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &DatabaseOutage::look);
    setNotAnsweredListener([relay = m_relay](const QString &path) { relay->tell(path); });
}

DatabaseOutage::~DatabaseOutage()
{
    setNotAnsweredListener({});
    const std::lock_guard lock(m_relay->mutex);
    m_relay->outage = nullptr;
}

void DatabaseOutage::met(const QString &path)
{
    if (watching())
        return;
    m_path = path;
    m_timer.start();
}

void DatabaseOutage::look()
{
    if (SqliteFileGuard::givenUp(m_path)) {
        m_timer.stop();
        emit givenUp(m_path);
    } else if (!SqliteFileGuard::callsOut(m_path)) {
        m_timer.stop();
        emit answered(m_path);
    }
}
