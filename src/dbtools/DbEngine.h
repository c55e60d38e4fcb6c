#pragma once

#include "library/SongDb.h"
#include "platform/db/ResultTable.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// The rows of one read, walked with a current row as the tools expect: MoveFirst fails on no
// rows, EOF after the last, a bookmark returns to a row.
class Recordset {
public:
    static constexpr int NoCurrentRecord = 3021;

    Recordset() = default;
    explicit Recordset(ResultTable rows) : m_rows(std::move(rows)) {}

    DbError MoveFirst();
    DbError MoveLast();
    void MoveNext() { ++m_row; }
    bool EOF_() const { return m_row >= m_rows.rowCount(); }
    qsizetype RecordCount() const { return m_rows.rowCount(); }
    qsizetype Bookmark() const { return m_row; }
    void setBookmark(qsizetype row) { m_row = row; }

    // The field of the current row; null for an empty field or a name not in the rows.
    QVariant Fields(const QString &name) const;

private:
    ResultTable m_rows;
    qsizetype m_row = 0;
};

// A field of a work table: Long, Date or Text of a size.
struct FieldDef {
    enum Type { Long = 4, Date = 8, Text = 10 };
    QString name;
    Type type = Text;
    int size = 50;
    bool noCase = false; // compared and sorted without regard to case
};

// The saved queries of the song database, kept by the library: stored at once, a name
// taken fails with 3012, a rename is all or nothing.
class QueryDefs {
public:
    explicit QueryDefs(SongDb &db) : m_db(db) {}

    DbError CreateQueryDef(const QString &name, const QString &sql);
    // Sets the query's Name: the new name is created and the old deleted in one transaction.
    DbError Rename(const QString &name, const QString &newName);
    DbError Delete(const QString &name);
    // The query's SQL as it was written; 3265 when there is no query of that name.
    DbError SQL(const QString &name, QString &sql);

private:
    SongDb &m_db;
};

// The song database as the tools that follow the import use it, over the library's
// connection: snapshots and sorted dynasets, the declared size of a text field, work tables
// with their creation time (kept in MSysZelTables) and the saved queries of the library.
class Database {
public:
    static std::unique_ptr<Database> OpenDatabase(const QString &path, DbError &error);

    SongDb &songs() { return *m_db; }
    QueryDefs queryDefs() { return QueryDefs(*m_db); }

    // A read-only copy of the rows of `sql`.
    DbError OpenSnapshot(const QString &sql, Recordset &out);
    // The rows of `sql` in the order of `sort` (the tool's own ORDER BY text).
    DbError OpenSorted(const QString &sql, const QString &sort, Recordset &out);

    // The size declared as TEXT(n) or VARCHAR(n), 0 for a field without one.
    DbError FieldSize(const QString &table, const QString &field, int &size);

    // Opens its own transaction only when none is open, so a caller may hold the new table
    // and its rows in one.
    DbError CreateTable(const QString &name, const std::vector<FieldDef> &fields);
    DbError DropTable(const QString &name);
    // When the table was made by CreateTable; invalid for a table made otherwise.
    DbError DateCreated(const QString &table, QDateTime &created);

    // The time CreateTable stamps and callers compare with; tests set a fixed one.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

private:
    explicit Database(std::unique_ptr<SongDb> db) : m_db(std::move(db)) {}
    DbError ensureTablesTable();

    std::unique_ptr<SongDb> m_db;
};
