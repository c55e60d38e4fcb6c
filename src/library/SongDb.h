#pragma once

#include "platform/db/DbConnection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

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

    // The order of a read: one result column of the source, or the source's own order.
    struct Order {
        QString column;
        bool descending = false;
    };
    // The names of the source's result columns.
    DbError sourceColumns(const QString &source, QStringList &names);
    // Every row of the source, all cells.
    DbError readSource(const QString &source, const Order &order, ResultTable &out);
    // Only the ID column of every row (`allIntegers` false when one is NULL or no integer);
    // of the first `limit` rows when `limit` is above 0 (the same statement cut short, so the
    // rows come in the same order).
    DbError readSourceIds(const QString &source, const QString &idColumn, const Order &order,
                          std::vector<qint64> &ids, bool &allIntegers, int limit = 0);
    // The rows with the given IDs, in no particular order: the named columns, or all cells
    // when `columns` is empty.
    DbError readSourceRows(const QString &source, const QString &idColumn,
                           const std::vector<qint64> &ids, ResultTable &out,
                           const QStringList &columns = {});
    DbError countSource(const QString &source, qint64 &count);
    // "SELECT * FROM (<source>) WHERE (<criterion>)", refused unless it is still one
    // read-only SELECT: a typed condition can narrow the rows and do nothing else.
    DbError filteredStatement(const QString &source, const QString &criterion, QString &statement);
    // Some result columns of every row, in the source's order or ordered by `orderColumn`
    // without letter case.
    DbError readSourceColumns(const QString &source, const QStringList &columns,
                              const QString &orderColumn, ResultTable &out);

    // Two result columns of every row ordered by the second without letter case, handed to
    // `row` one at a time (the integer of the first, the UTF-8 bytes of the second) without
    // keeping a table of them.
    DbError readSourcePairs(const QString &source, const QString &keyColumn,
                            const QString &textColumn,
                            const std::function<void(qint64, QByteArrayView)> &row);

    // The ID of every row whose `column` matches the LIKE `pattern` ("*", "?", "#", "[...]";
    // a bound value; NULL matches nothing), of the rows with the IDs `among` when given.
    DbError matchingIds(const QString &source, const QString &idColumn, const QString &column,
                        const QString &pattern, const std::vector<qint64> *among,
                        std::unordered_set<qint64> &ids);
    // Every row's ID in `order`, handed to `row` with whether its `column` matches `pattern`.
    using MatchVisit = std::function<void(const DbRow &id, bool matches)>;
    DbError visitMatches(const QString &source, const QString &idColumn, const Order &order,
                         const QString &column, const QString &pattern, const MatchVisit &row);

    // The statements above, for tools that run the same SQL elsewhere.
    DbError idsStatement(const QString &source, const QString &idColumn, const Order &order,
                         QString &statement);
    DbError countStatement(const QString &source, QString &statement);

    // --- tables and saved queries ---
    QStringList tableFields(const QString &table);
    bool IsSongTable(const QString &table);
    // Tables listed for the user: not "~..." or "MSys...", and song tables only.
    QStringList songTables();
    DbError songTables(QStringList &names);

    struct SavedQuery {
        QString name;
        QString sql;
    };
    // The saved queries with their SQL as written, by name.
    QList<SavedQuery> savedQueries();
    DbError savedQueries(QList<SavedQuery> &queries);
    // Creates a saved query; 3012 when a table or query of that name exists.
    DbError createQuery(const QString &name, const QString &sql);
    DbError replaceQuery(const QString &name, const QString &sql);
    DbError deleteQuery(const QString &name);
    // Gives a saved query a new name in one transaction: on any failure (3012 when the new
    // name is taken) the query stays as it was.
    DbError renameQuery(const QString &name, const QString &newName);

    // Adds the fields of the current release that `All Songs` lacks and rewrites every saved
    // query not named "~..." to select the grid fields; all or nothing.
    DbError UpgradeSongTable();

    // --- rows of a song table ---
    DbError updateSongField(const QString &table, const QString &field, const QVariant &value,
                            qint64 id);
    // Several fields of one row in one UPDATE: all of them are stored or none.
    DbError updateSongFields(const QString &table,
                             const QList<std::pair<QString, QVariant>> &values, qint64 id);
    DbError deleteSong(const QString &table, qint64 id);
    // Puts `folder` in front of the MidiFile of every row of `All Songs` (the demo song
    // database is built with file names only).
    DbError placeSongFilesIn(const QString &folder);

private:
    DbError overSource(const QString &source, const QString &what, const QString &tail,
                       QString &statement);
    static DbError orderClause(const Order &order, QString &clause);
    DbError ensureQueryTable();
    DbError writeView(const QString &name, const QString &sql, bool replace);
    bool hasQueryTable();

    std::unique_ptr<DbConnection> m_db;
};

// Error for a name that cannot be used as an identifier.
DbError badNameError(const QString &name);
