/*
 * Wraps one QtSql SQLite connection and drives its raw sqlite3 handle directly. Each call prepares
 * a Statement, binds values, steps it to the end and finalizes it. openSongDatabase first checks
 * the file through SqliteFileGuard, then opens it, takes the handle, turns on extended codes,
 * registers LIKE and reads the schema. File errors that SqliteFileGuard reports as unanswered
 * become NotAnswered, and each one reaches the listener.
 */
#include "platform/db/DbConnection.h"

#include "platform/db/JetLike.h"
#include "platform/db/SqliteFileGuard.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

// Gives every connection a name of its own in QtSql's global registry.
QAtomicInt g_connectionCounter;

// Waits this long for another connection (the import) to finish writing.
constexpr int BusyTimeoutMs = 5000;

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    // The driver's handle comes as a QVariant; its type name is checked before its data is read as
    // a sqlite3 pointer.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

// A prepared statement that is always finalized.
class Statement {
public:
    ~Statement() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt *&ptr() { return m_stmt; }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

int bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    // Null and invalid values both bind SQL NULL.
    if (value.isNull() || !value.isValid())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        // Bool binds as the integer 0 or 1.
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array dies on return.
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        // Any other type, such as a date, binds as its string form in UTF-8.
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

std::mutex listenerMutex;
std::function<void(const QString &)> notAnsweredListener;

// A file call that did not answer comes to SQLite as an I/O error or a file it cannot open.
bool isFileFailure(int code)
{
    // The low byte of an extended code is its primary code; an I/O read error, for example, counts
    // as SQLITE_IOERR.
    return (code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_CANTOPEN;
}

// `error`, or NotAnswered when what failed was a call on the database's files that its disk did
// not answer in time.
DbError withNotAnswered(DbError error, int code, const QString &path)
{
    if (isFileFailure(code) && SqliteFileGuard::notAnswered(path))
        return notAnsweredError(path);
    return error;
}

// Prepares the first statement of `sql` and binds `values` to it; SQLite's result code. A
// text of only blanks or comments leaves `st` empty.
int prepareBound(sqlite3 *handle, const QString &sql, const QVariantList &values, Statement &st)
{
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &st.ptr(), nullptr);
    // Parameters are numbered from 1. Binding stops at the first failure, and extra values fail
    // with SQLITE_RANGE. Parameters without a value stay NULL.
    for (int i = 0; rc == SQLITE_OK && st.get() && i < values.size(); ++i)
        rc = bindValue(st.get(), i + 1, values[i]);
    return rc;
}

} // namespace

DbConnection::DbConnection(QString path, QString connectionName)
    : m_path(std::move(path)), m_connectionName(std::move(connectionName))
{
}

DbConnection::~DbConnection()
{
    {
        // The copy is scoped so it is released before removeDatabase, which Qt expects when no
        // QSqlDatabase copies remain.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase DbConnection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

DbError DbConnection::lastError() const
{
    // Extended because openSongDatabase turned extended result codes on.
    const int code = sqlite3_extended_errcode(m_handle);
    return withNotAnswered(dbErrorFromSqlite(code, fromUtf8(sqlite3_errmsg(m_handle))), code,
                           m_path);
}

DbError DbConnection::exec(const QString &sql, const QVariantList &values)
{
    ResultTable ignored;
    // The rows are read and dropped, so exec runs a SELECT to its end as well.
    return query(sql, values, ignored);
}

DbError DbConnection::query(const QString &sql, const QVariantList &values, ResultTable &out)
{
    Statement st;
    if (prepareBound(m_handle, sql, values, st) != SQLITE_OK)
        return lastError();
    if (!st.get())
        return {}; // only blanks or comments
    const int columns = sqlite3_column_count(st.get());
    QStringList names;
    QList<ResultTable::Origin> origins;
    for (int c = 0; c < columns; ++c) {
        names << fromUtf8(sqlite3_column_name(st.get(), c));
        origins << ResultTable::Origin{fromUtf8(sqlite3_column_table_name(st.get(), c)),
                                       fromUtf8(sqlite3_column_origin_name(st.get(), c))};
    }
    out.setColumns(names, origins);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const int type = sqlite3_column_type(st.get(), c);
            // The pointer is fetched before sqlite3_column_bytes, so the byte count matches the
            // form just read.
            const char *bytes =
                type == SQLITE_BLOB
                    ? static_cast<const char *>(sqlite3_column_blob(st.get(), c))
                    : reinterpret_cast<const char *>(sqlite3_column_text(st.get(), c));
            out.appendCell(type, bytes, sqlite3_column_bytes(st.get(), c));
        }
        // Checked after each whole row, so the row that crosses the limit is already appended. At
        // the default limit the message says 4095 MB (0xffffffff >> 20).
        if (out.byteCount() > m_resultLimit) {
            out.setColumns(names, origins);
            return {SQLITE_TOOBIG,
                    QStringLiteral("The result is larger than %1 MB").arg(m_resultLimit >> 20)};
        }
    }
    if (rc != SQLITE_DONE)
        return lastError();
    return {};
}

bool DbRow::isInteger(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER;
}

qint64 DbRow::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QByteArrayView DbRow::text(int column) const
{
    // Text is fetched before the byte count so the length is that of the UTF-8 form. A NULL gives
    // a null pointer and length 0.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
}

DbError DbConnection::visitRows(const QString &sql, const QVariantList &values,
                                const std::function<void(const DbRow &)> &row,
                                qint64 *fullScanSteps)
{
    // Zeroed first so a failed prepare still leaves a defined count.
    if (fullScanSteps)
        *fullScanSteps = 0;
    Statement st;
    if (prepareBound(m_handle, sql, values, st) != SQLITE_OK)
        return lastError();
    if (!st.get())
        return {};
    const DbRow current(st.get());
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        row(current);
    if (fullScanSteps)
        *fullScanSteps = sqlite3_stmt_status(st.get(), SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
    if (rc != SQLITE_DONE)
        return lastError();
    return {};
}

DbError DbConnection::queryIntegers(const QString &sql, const QVariantList &values,
                                    std::vector<qint64> &out, bool &allIntegers,
                                    qint64 *fullScanSteps)
{
    out.clear();
    allIntegers = true;
    return visitRows(
        sql, values,
        [&](const DbRow &row) {
            // A NULL reads as 0 and clears allIntegers. With no rows, out is empty and allIntegers
            // stays true.
            allIntegers = allIntegers && row.isInteger(0);
            out.push_back(row.integer(0));
        },
        fullScanSteps);
}

DbError DbConnection::scalar(const QString &sql, const QVariantList &values, QVariant &out)
{
    ResultTable table;
    // Goes through query, so the result size limit applies here too.
    if (DbError e = query(sql, values, table))
        return e;
    out = table.rowCount() > 0 && table.columnCount() > 0 ? table.value(0, 0) : QVariant();
    return {};
}

void DbConnection::setSizeLimits(int valueBytes, qint64 resultBytes)
{
    // SQLite keeps a new limit at or below its compiled maximum and leaves the limit unchanged for
    // a negative value.
    sqlite3_limit(m_handle, SQLITE_LIMIT_LENGTH, valueBytes);
    m_resultLimit = std::min<qint64>(resultBytes, 0xffffffffLL);
}

DbError DbConnection::checkReadOnlySelect(const QString &sql)
{
    const DbError refused{DbError::InvalidStatement,
                          QStringLiteral("The record source must be one SELECT statement that "
                                         "changes nothing")};
    // A repeated text returns at once; accepted texts are only added after this check, so the list
    // has no duplicates.
    if (m_acceptedSelects.contains(sql))
        return {};
    // Whitespace is trimmed but not comments, so text starting with a comment or with WITH is
    // refused here.
    if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
        return refused;
    const QByteArray text = sql.toUtf8();
    Statement st;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &st.ptr(), &tail) !=
        SQLITE_OK)
        return lastError();
    // Read-only alone is not enough: a statement with no result columns is refused too.
    if (!st.get() || !sqlite3_stmt_readonly(st.get()) || sqlite3_column_count(st.get()) == 0)
        return refused;
    // Whatever follows must prepare to nothing (blanks, comments, semicolons).
    while (tail && *tail) {
        Statement next;
        const char *nextTail = nullptr;
        if (sqlite3_prepare_v2(m_handle, tail, -1, &next.ptr(), &nextTail) != SQLITE_OK)
            return refused;
        if (next.get())
            return refused;
        // Stops when SQLite consumed nothing, so the walk cannot loop forever.
        if (nextTail == tail)
            break;
        tail = nextTail;
    }
    constexpr qsizetype Remembered = 4;
    // Keeps the four most recent texts, newest first, dropping the oldest.
    m_acceptedSelects.prepend(sql);
    if (m_acceptedSelects.size() > Remembered)
        m_acceptedSelects.removeLast();
    return {};
}

DbError DbConnection::begin()
{
    // IMMEDIATE takes the write lock at BEGIN, so waiting for another writer happens here under
    // the busy timeout, not at the first write.
    return exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool DbConnection::inTransaction() const
{
    return m_handle && !sqlite3_get_autocommit(m_handle);
}

DbError DbConnection::commit()
{
    return exec(QStringLiteral("COMMIT"));
}

void DbConnection::rollback()
{
    // Only inside a transaction, since a ROLLBACK outside one fails; its error is dropped.
    if (!sqlite3_get_autocommit(m_handle))
        exec(QStringLiteral("ROLLBACK"));
}

DbError notAnsweredError(const QString &path)
{
    std::function<void(const QString &)> listener;
    {
        const std::lock_guard lock(listenerMutex);
        // The listener is copied under the lock and called outside it, so it may call
        // setNotAnsweredListener without deadlocking.
        listener = notAnsweredListener;
    }
    if (listener)
        listener(path);
    return {DbError::NotAnswered, QStringLiteral("The disk of %1 does not answer").arg(path), path};
}

void setNotAnsweredListener(std::function<void(const QString &path)> listener)
{
    const std::lock_guard lock(listenerMutex);
    notAnsweredListener = std::move(listener);
}

std::unique_ptr<DbConnection> openSongDatabase(const QString &path, DbError &error)
{
    error = {};
    // The guard must be installed before the file is looked at.
    SqliteFileGuard::install();
    const SqliteFileGuard::FileLook file = SqliteFileGuard::look(path);
    if (file.outcome == GuardedCall::Outcome::NotYet ||
        file.outcome == GuardedCall::Outcome::Unanswered) {
        error = notAnsweredError(path);
        return nullptr;
    }
    if (!file.isFile) {
        // A missing path fails here, before QtSql is asked to open it.
        error = {SQLITE_CANTOPEN, QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)) + ": " + path};
        return nullptr;
    }
    const QString name =
        QStringLiteral("zelvio-song-db-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));
    std::unique_ptr<DbConnection> conn(new DbConnection(path, name));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Lets this connection wait up to 5 s for another writer before reporting busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
        if (!db.open()) {
            const QSqlError failure = db.lastError();
            error =
                withNotAnswered(dbErrorFromSql(failure), failure.nativeErrorCode().toInt(), path);
            // Returning drops conn, whose destructor removes the registered QtSql connection.
            return nullptr;
        }
        conn->m_handle = sqliteHandle(db);
    }
    if (!conn->m_handle) {
        error = {SQLITE_MISUSE, QStringLiteral("The SQLite driver gave no connection handle")};
        return nullptr;
    }
    // Turned on before anything else runs, so every later error code is extended.
    sqlite3_extended_result_codes(conn->m_handle, 1);
    if (registerJetLike(conn->m_handle) != SQLITE_OK) {
        error = conn->lastError();
        return nullptr;
    }
    // Reading the schema now makes a file that is no database fail at the opening.
    QVariant ignored;
    if (DbError e =
            conn->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), {}, ignored)) {
        error = e;
        return nullptr;
    }
    return conn;
}

std::optional<QString> bracketName(const QString &name)
{
    // A "]" would close the bracket early, so "a]b" gets nothing while "Title" gives "[Title]".
    if (name.isEmpty() || name.contains(QLatin1Char(']')))
        return std::nullopt;
    return QLatin1Char('[') + name + QLatin1Char(']');
}
