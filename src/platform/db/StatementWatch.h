#pragma once

#include <functional>

class DbConnection;

// Asks `stop` now and then while the statements of a connection run, for as long as it
// lives; an answer of true ends the running statement with SQLite's "interrupted" (9).
// The question comes on the thread that runs the statement, so it may let window events run.
class StatementWatch {
public:
    using StopCheck = std::function<bool()>;

    // Every this many steps of SQLite's virtual machine (a fraction of a millisecond).
    static constexpr int Steps = 10000;

    StatementWatch(DbConnection &connection, StopCheck stop);
    ~StatementWatch();
    StatementWatch(const StatementWatch &) = delete;
    StatementWatch &operator=(const StatementWatch &) = delete;

private:
    DbConnection &m_connection;
    StopCheck m_stop;
};
