/*
 * Maps SQLite failures to DbError: dbErrorFromSql hands a QtSql error's native code and text to
 * dbErrorFromSqlite, which gives unique-key refusals and two message texts the program's numbers
 * and passes other codes through.
 */
#include "platform/db/DbError.h"

#include <QSqlError>

#include <sqlite3.h>

DbError dbErrorFromSqlite(int extendedCode, const QString &message)
{
    if (extendedCode == SQLITE_OK || extendedCode == SQLITE_ROW || extendedCode == SQLITE_DONE)
        return {};
    if (extendedCode == SQLITE_CONSTRAINT_UNIQUE || extendedCode == SQLITE_CONSTRAINT_PRIMARYKEY)
        return {DbError::DuplicateKey, message};
    if (message.contains(QLatin1String("no such column"), Qt::CaseInsensitive))
        return {DbError::MissingField, message};
    if (message.contains(QLatin1String("already exists"), Qt::CaseInsensitive))
        return {DbError::ObjectExists, message};
    return {extendedCode, message};
}

DbError dbErrorFromSql(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return {};
    bool ok = false;
    int code = error.nativeErrorCode().toInt(&ok);
    // A non-numeric or zero code would read as no error, so it becomes SQLITE_ERROR.
    if (!ok || code == 0)
        code = SQLITE_ERROR;
    QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return dbErrorFromSqlite(code, text);
}
