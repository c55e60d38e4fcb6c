#pragma once

#include <QString>

class QSqlError;

// A database failure as the library reports it: the engine's error number and description.
// The numbers the program tests keep their Jet meaning; SQLite's own errors keep SQLite's
// extended result code and message.
struct DbError {
    // Jet numbers that callers test.
    static constexpr int ObjectExists = 3012;     // a table, view or index of that name exists
    static constexpr int DuplicateKey = 3022;     // a unique index refused the row
    static constexpr int UnknownName = 3125;      // a name that cannot be used as an identifier
    static constexpr int InvalidStatement = 3129; // not one read-only SELECT statement
    static constexpr int MissingField = 3061;     // the SQL names a field the table lacks
    static constexpr int NotInCollection = 3265;  // no saved query or table of that name
    static constexpr int NotAnswered = 3043;      // "disk or network error": see `file`

    int number = 0;
    QString description;
    // NotAnswered: the database whose disk did not answer a call in time (a server's share
    // that stopped answering); nothing of the statement was done.
    QString file = {};

    bool isError() const { return number != 0; }
    explicit operator bool() const { return isError(); }
};

// Maps an SQLite result (extended code) and message to the program's numbers.
DbError dbErrorFromSqlite(int extendedCode, const QString &message);

// The same mapping for an error reported through QtSql (its native code is SQLite's).
DbError dbErrorFromSql(const QSqlError &error);
