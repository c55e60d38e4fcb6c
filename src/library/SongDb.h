#pragma once

#include "platform/db/DbConnection.h"

#include <QString>
#include <QStringList>

#include <memory>

// The open song database and every SQL text of the library: record sources, counts, the
// list of song tables and saved queries, the upgrade of an old song table, saved-query
// maintenance and the writes of a grid row. Values always go in as bound parameters and
// names through bracketName.
class SongDb {
public:
    static constexpr const char *SongTableName = "All Songs";
    static constexpr const char *QueryTableName = "MSysZelQueries";

    explicit SongDb(std::unique_ptr<DbConnection> connection);
    static std::unique_ptr<SongDb> open(const QString &path, DbError &error);

    const QString &path() const { return m_db->path(); }
    DbConnection &connection() { return *m_db; }

    // --- record sources ---
    // The statement a record source runs: an SQL text starting with SELECT as it stands, any
    // other text as the name of a table or saved query. Checked to be one read-only SELECT.
    DbError sourceStatement(const QString &source, QString &statement);
    DbError readSource(const QString &source, ResultTable &out);
    // The source ordered by one of its result columns.
    DbError readSorted(const QString &source, const QString &column, bool descending,
                       ResultTable &out);
    DbError countSource(const QString &source, qint64 &count);

    // --- tables and saved queries ---
    QStringList tableFields(const QString &table);
    bool IsSongTable(const QString &table);
    // Tables listed for the user: not "~..." or "MSys...", and song tables only.
    QStringList songTables();

    struct SavedQuery {
        QString name;
        QString sql;
    };
    // The saved queries with their SQL as written, by name.
    QList<SavedQuery> savedQueries();
    // Creates a saved query; 3012 when a table or query of that name exists.
    DbError createQuery(const QString &name, const QString &sql);
    DbError replaceQuery(const QString &name, const QString &sql);
    DbError deleteQuery(const QString &name);

    // Adds the fields of the current release that `All Songs` lacks and rewrites every saved
    // query not named "~..." to select the grid fields; all or nothing.
    DbError UpgradeSongTable();

    // --- rows of a song table ---
    DbError updateSongField(const QString &table, const QString &field, const QVariant &value,
                            qint64 id);
    DbError deleteSong(const QString &table, qint64 id);

private:
    DbError ensureQueryTable();
    DbError writeView(const QString &name, const QString &sql, bool replace);
    bool hasQueryTable();

    std::unique_ptr<DbConnection> m_db;
};

// Error for a name that cannot be used as an identifier.
DbError badNameError(const QString &name);
