#pragma once

#include "platform/db/DbError.h"
#include "platform/db/ResultTable.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The row a statement stands on while DbConnection::visitRows steps it: its columns are read
// in place and stay valid only until the next row.
class DbRow {
public:
    explicit DbRow(sqlite3_stmt *statement) : m_statement(statement) {}
    bool isInteger(int column) const;
    qint64 integer(int column) const;
    // The column as UTF-8 text without a copy (empty for NULL).
    QByteArrayView text(int column) const;

private:
    sqlite3_stmt *m_statement;
};

// One open song database: a QtSql connection of its own with Jet's LIKE registered on the
// SQLite handle. Every connection of the program is opened through openSongDatabase, so the
// library, the tools and the import all see the same LIKE and the same error numbers.
// Statements are prepared, run to their end and finalized inside each call: nothing stays
// open across event-loop turns, so another connection may write between two calls.
class DbConnection {
public:
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    const QString &path() const { return m_path; }
    // The QtSql connection (do not keep a copy beyond the DbConnection's life).
    QSqlDatabase database() const;
    sqlite3 *handle() const { return m_handle; }

    // Runs one statement with its values bound to "?" in order.
    DbError exec(const QString &sql, const QVariantList &values = {});
    // Runs one statement and reads all its rows into `out`.
    DbError query(const QString &sql, const QVariantList &values, ResultTable &out);
    // The first column of every row as integers; `allIntegers` is false when a value is NULL
    // or not an integer. `fullScanSteps` as for visitRows.
    DbError queryIntegers(const QString &sql, const QVariantList &values, std::vector<qint64> &out,
                          bool &allIntegers, qint64 *fullScanSteps = nullptr);
    // Runs one statement and calls `row` for each of its rows. `fullScanSteps`, when given,
    // receives the rows the statement stepped through in full table scans.
    DbError visitRows(const QString &sql, const QVariantList &values,
                      const std::function<void(const DbRow &)> &row,
                      qint64 *fullScanSteps = nullptr);
    // The first column of the first row (null when there is no row).
    DbError scalar(const QString &sql, const QVariantList &values, QVariant &out);

    // Bounds what a statement may make: one value at most `valueBytes` (longer ones fail with
    // SQLite's "too big", 18), the rows one query reads at most `resultBytes` in all.
    void setSizeLimits(int valueBytes, qint64 resultBytes);

    // Accepts exactly one read-only SELECT statement (a trailing ";" and blanks allowed).
    DbError checkReadOnlySelect(const QString &sql);

    // BEGIN IMMEDIATE; transactions do not nest, see inTransaction.
    DbError begin();
    bool inTransaction() const;
    DbError commit();
    void rollback();

private:
    friend std::unique_ptr<DbConnection> openSongDatabase(const QString &path, DbError &error);
    DbConnection(QString path, QString connectionName);

    DbError lastError() const;

    QString m_path;
    QString m_connectionName;
    sqlite3 *m_handle = nullptr;
    // A ResultTable addresses its bytes with 32 bits.
    qint64 m_resultLimit = 0xffffffffLL;
    // The last statements checkReadOnlySelect accepted, newest first: a walk that reads a page
    // of rows at a time asks about the same text for every page.
    QStringList m_acceptedSelects;
};

// Opens an existing song database file (a missing file is never created). On failure returns
// nothing and fills `error`; a file that is no SQLite database fails here, not later. The file
// is looked at, opened and read with the guard of SqliteFileGuard: a disk that does not answer
// in time fails the open with DbError::NotAnswered.
std::unique_ptr<DbConnection> openSongDatabase(const QString &path, DbError &error);

// The error of a call on the database `path` that its disk did not answer in time. Every such
// error is told to the listener, on the thread that met it.
DbError notAnsweredError(const QString &path);
// The listener: one for the program (the library, which lets a database go whose disk stopped
// answering). An empty one takes it away.
void setNotAnsweredListener(std::function<void(const QString &path)> listener);

// "[name]" for an identifier, or nothing for a name that cannot be bracketed safely
// (empty, or holding "]").
std::optional<QString> bracketName(const QString &name);
