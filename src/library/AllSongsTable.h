#pragma once

#include "platform/db/DbConnection.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3_stmt;

// The song table [All Songs] as the import, adding files and the duplicate search use it: a lookup
// by MidiFile through its unique index, a new row, the rewrite of a stored path or of the codes,
// and the deletion of a row. Each statement is prepared once and
// reused for every row; values are always bound.
class AllSongsTable {
public:
    explicit AllSongsTable(DbConnection &db);
    ~AllSongsTable();
    AllSongsTable(const AllSongsTable &) = delete;
    AllSongsTable &operator=(const AllSongsTable &) = delete;

    struct Found {
        bool match = false;
        qint64 id = 0;
        QString midiFile;
        QVariant codes; // null when the song has none
    };
    // The row whose MidiFile is exactly `path`.
    DbError seek(const QString &path, Found &found);
    // The paths among `paths` that a row holds as its MidiFile, looked up in one read
    // transaction (or in the one already open) rather than one lock of the file per path.
    DbError storedAmong(const QStringList &paths, QSet<QString> &stored);

    // A new row; a null value (an empty box) is stored as NULL. 3022 when the path is stored.
    struct NewRow {
        QVariant author, category, codes, name;
        QString midiFile;
    };
    DbError addNew(const NewRow &row);
    DbError updateMidiFile(qint64 id, const QString &path);
    DbError updateCodes(qint64 id, const QString &codes);
    DbError deleteRow(qint64 id);

private:
    DbError prepare(sqlite3_stmt *&statement, const char *sql);
    DbError step(sqlite3_stmt *statement, bool &row);
    // Runs a statement that returns no rows and resets it.
    DbError execute(sqlite3_stmt *statement);
    // One text field of the row with this ID; `sql` binds the text first, then the ID.
    DbError updateText(sqlite3_stmt *&statement, const char *sql, qint64 id, const QString &text);
    DbError error() const;

    DbConnection &m_db;
    sqlite3_stmt *m_seek = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_update = nullptr;
    sqlite3_stmt *m_updateCodes = nullptr;
    sqlite3_stmt *m_delete = nullptr;
};
