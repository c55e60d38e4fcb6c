/*
 * Wraps the [All Songs] table in SQLite statements that are prepared on first use, kept for the
 * object's life and finalized in the destructor. Every public call goes through prepare, which
 * either compiles the statement or resets the cached one and clears its bindings. The call then
 * binds values, steps and resets the statement so the next call finds it idle. Errors are built by
 * error() from the connection's latest extended code and message, so they must be read right after
 * the failing call. storedAmong runs many seek calls inside one read transaction.
 */
#include "library/AllSongsTable.h"

#include <sqlite3.h>

namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `utf8` is destroyed when
// this returns; the length is in bytes, not characters.
void bindText(sqlite3_stmt *s, int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// A null QVariant becomes SQL NULL; any other value is bound as its string form.
void bindVariant(sqlite3_stmt *s, int i, const QVariant &value)
{
    if (value.isNull())
        sqlite3_bind_null(s, i);
    else
        bindText(s, i, value.toString());
}

} // namespace

AllSongsTable::AllSongsTable(DbConnection &db) : m_db(db) {}

AllSongsTable::~AllSongsTable()
{
    // Finalizing a null pointer does nothing in SQLite, so statements that were never prepared
    // need no check.
    sqlite3_finalize(m_seek);
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_update);
    sqlite3_finalize(m_updateCodes);
    sqlite3_finalize(m_delete);
}

DbError AllSongsTable::error() const
{
    // Reads whatever the connection last reported, so it is only meaningful straight after the
    // call that failed.
    return dbErrorFromSqlite(sqlite3_extended_errcode(m_db.handle()),
                             QString::fromUtf8(sqlite3_errmsg(m_db.handle())));
}

DbError AllSongsTable::prepare(sqlite3_stmt *&statement, const char *sql)
{
    // A cached statement is reset and its bindings cleared so that neither the previous step nor
    // old values carry into this call.
    if (statement) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return {};
    }
    // PERSISTENT tells SQLite the statement will be reused many times; on failure the pointer is
    // left null so the next call tries to prepare again.
    if (sqlite3_prepare_v3(m_db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
        const DbError e = error();
        statement = nullptr;
        return e;
    }
    return {};
}

DbError AllSongsTable::step(sqlite3_stmt *statement, bool &row)
{
    const int rc = sqlite3_step(statement);
    row = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return {};
    // The error is captured before the reset so the reset cannot replace the message that is
    // returned.
    const DbError e = error();
    sqlite3_reset(statement);
    return e;
}

DbError AllSongsTable::execute(sqlite3_stmt *statement)
{
    bool row = false;
    DbError e = step(statement, row);
    // The statement is reset whether or not the step failed, so a cached statement is always idle
    // between calls.
    sqlite3_reset(statement);
    return e;
}

DbError AllSongsTable::seek(const QString &path, Found &found)
{
    // Cleared first so a caller sees match false after any early error.
    found = {};
    if (DbError e =
            prepare(m_seek, "SELECT ID, MidiFile, Codes FROM [All Songs] WHERE MidiFile = ?"))
        return e;
    bindText(m_seek, 1, path);
    bool row = false;
    if (DbError e = step(m_seek, row))
        return e;
    // Only the first row is read, which is the only one when MidiFile is unique.
    if (row) {
        found.match = true;
        found.id = sqlite3_column_int64(m_seek, 0);
        found.midiFile =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_seek, 1)));
        // A NULL Codes column leaves `codes` as a null QVariant.
        if (sqlite3_column_type(m_seek, 2) != SQLITE_NULL)
            found.codes =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_seek, 2)));
    }
    // Resetting ends the statement so it no longer holds its read on the database.
    sqlite3_reset(m_seek);
    return {};
}

DbError AllSongsTable::storedAmong(const QStringList &paths, QSet<QString> &stored)
{
    stored.clear();
    // Inside a caller's transaction the lookups join it and leave it open.
    const bool ownTransaction = !m_db.inTransaction();
    if (ownTransaction)
        if (DbError e = m_db.exec(QStringLiteral("BEGIN")))
            return e;
    DbError error;
    for (const QString &path : paths) {
        Found found;
        error = seek(path, found);
        // Stops at the first failure; `stored` keeps the paths found before it.
        if (error)
            break;
        if (found.match)
            stored.insert(path);
    }
    if (ownTransaction)
        m_db.rollback(); // nothing written: ends the read
    return error;
}

DbError AllSongsTable::addNew(const NewRow &r)
{
    // Transpose is always written as 0; the other five columns follow the bind order below.
    if (DbError e = prepare(m_insert, "INSERT INTO [All Songs] (Transpose, Author, Category, "
                                      "Codes, Name, MidiFile) VALUES (0, ?, ?, ?, ?, ?)"))
        return e;
    bindVariant(m_insert, 1, r.author);
    bindVariant(m_insert, 2, r.category);
    bindVariant(m_insert, 3, r.codes);
    bindVariant(m_insert, 4, r.name);
    // The path is always bound as text, never as NULL.
    bindText(m_insert, 5, r.midiFile);
    return execute(m_insert);
}

DbError AllSongsTable::updateMidiFile(qint64 id, const QString &path)
{
    return updateText(m_update, "UPDATE [All Songs] SET MidiFile = ? WHERE ID = ?", id, path);
}

DbError AllSongsTable::updateCodes(qint64 id, const QString &codes)
{
    return updateText(m_updateCodes, "UPDATE [All Songs] SET Codes = ? WHERE ID = ?", id, codes);
}

DbError AllSongsTable::updateText(sqlite3_stmt *&statement, const char *sql, qint64 id,
                                  const QString &text)
{
    if (DbError e = prepare(statement, sql))
        return e;
    bindText(statement, 1, text);
    sqlite3_bind_int64(statement, 2, id);
    return execute(statement);
}

DbError AllSongsTable::deleteRow(qint64 id)
{
    if (DbError e = prepare(m_delete, "DELETE FROM [All Songs] WHERE ID = ?"))
        return e;
    sqlite3_bind_int64(m_delete, 1, id);
    return execute(m_delete);
}
