#pragma once

#include "platform/db/DbConnection.h"

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

// The song table [All Songs] as the import uses it: a lookup by MidiFile through its unique
// index, a new row and the rewrite of a stored path. Each statement is prepared once and
// reused for every row; values are always bound.
class SongTable {
public:
    explicit SongTable(DbConnection &db);
    ~SongTable();
    SongTable(const SongTable &) = delete;
    SongTable &operator=(const SongTable &) = delete;

    struct Found {
        bool match = false;
        qint64 id = 0;
        QString midiFile;
    };
    // The row whose MidiFile is exactly `path`.
    DbError seek(const QString &path, Found &found);

    // A new row; a null value (an empty box) is stored as NULL. 3022 when the path is stored.
    struct NewRow {
        QVariant author, category, codes, name;
        QString midiFile;
    };
    DbError addNew(const NewRow &row);
    DbError updateMidiFile(qint64 id, const QString &path);

private:
    DbError prepare(sqlite3_stmt *&statement, const char *sql);
    DbError step(sqlite3_stmt *statement, bool &row);
    DbError error() const;

    DbConnection &m_db;
    sqlite3_stmt *m_seek = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_update = nullptr;
};
