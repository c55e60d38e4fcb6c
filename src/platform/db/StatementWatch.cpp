/*
 * While a watch lives, SQLite calls askStop every Steps steps with the watch's own StopCheck as
 * context; the destructor removes that progress handler again.
 */
#include "platform/db/StatementWatch.h"

#include "platform/db/DbConnection.h"

#include <sqlite3.h>

namespace {

int askStop(void *check)
{
    const auto &stop = *static_cast<const StatementWatch::StopCheck *>(check);
    // A nonzero answer makes SQLite interrupt the running statement.
    return stop && stop() ? 1 : 0;
}

} // namespace

StatementWatch::StatementWatch(DbConnection &connection, StopCheck stop)
    : m_connection(connection), m_stop(std::move(stop))
{
    if (m_stop)
        sqlite3_progress_handler(m_connection.handle(), Steps, askStop, &m_stop);
}

StatementWatch::~StatementWatch()
{
    if (m_stop)
        sqlite3_progress_handler(m_connection.handle(), 0, nullptr, nullptr);
}
