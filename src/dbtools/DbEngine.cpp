/*
 * Wraps the song library's connection in the record-walking style the tools use. Reads copy all
 * rows into a ResultTable that Recordset walks with a row index. Work tables are created inside a
 * transaction together with a row in MSysZelTables that records their creation time. Saved queries
 * are passed on to SongDb. Errors come back as DbError values, where an empty DbError means
 * success.
 */
#include "dbtools/DbEngine.h"

#include <QRegularExpression>

namespace {

// One row per table made by CreateTable: its name, case-insensitive, and its ISO creation time.
const char *const TablesTable = "MSysZelTables";

DbError noCurrentRecord()
{
    return {Recordset::NoCurrentRecord, QStringLiteral("No current record.")};
}

} // namespace

// On an empty table the current row is left where it was and error 3021 is returned.
DbError Recordset::MoveFirst()
{
    if (m_rows.rowCount() == 0)
        return noCurrentRecord();
    m_row = 0;
    return {};
}

DbError Recordset::MoveLast()
{
    if (m_rows.rowCount() == 0)
        return noCurrentRecord();
    m_row = m_rows.rowCount() - 1;
    return {};
}

QVariant Recordset::Fields(const QString &name) const
{
    // Columns are looked up by exact name; an unknown name gives -1 and a null result.
    const int column = int(m_rows.columnNames().indexOf(name));
    if (column < 0 || EOF_())
        return {};
    return m_rows.value(m_row, column);
}

std::unique_ptr<Database> Database::OpenDatabase(const QString &path, DbError &error)
{
    // On failure SongDb::open has filled `error`, and no Database is made.
    auto db = SongDb::open(path, error);
    if (!db)
        return nullptr;
    return std::unique_ptr<Database>(new Database(std::move(db)));
}

DbError Database::OpenSnapshot(const QString &sql, Recordset &out)
{
    // Only read-only SELECTs reach the query.
    if (DbError e = m_db->connection().checkReadOnlySelect(sql))
        return e;
    ResultTable rows;
    if (DbError e = m_db->connection().query(sql, {}, rows))
        return e;
    out = Recordset(std::move(rows));
    return {};
}

DbError Database::OpenSorted(const QString &sql, const QString &sort, Recordset &out)
{
    if (DbError e = m_db->connection().checkReadOnlySelect(sql))
        return e;
    // The statement becomes a subquery, so trailing semicolons must go: "SELECT * FROM Songs;"
    // with sort "Name" gives "SELECT * FROM (SELECT * FROM Songs\n) ORDER BY Name". The line feed
    // ends a trailing "--" comment before the parenthesis.
    QString inner = sql.trimmed();
    while (inner.endsWith(QLatin1Char(';')))
        inner.chop(1);
    return OpenSnapshot(QStringLiteral("SELECT * FROM (%1\n) ORDER BY %2").arg(inner, sort), out);
}

DbError Database::FieldSize(const QString &table, const QString &field, int &size)
{
    // Reset first, so a failed call leaves size at 0.
    size = 0;
    const auto name = bracketName(table);
    if (!name)
        return badNameError(table);
    ResultTable info;
    if (DbError e = m_db->connection().query(QStringLiteral("SELECT name, type FROM "
                                                            "pragma_table_info(?)"),
                                             {table}, info))
        return e;
    // Takes the digits in parentheses: "TEXT(80)" gives 80, while "DECIMAL(10,2)" does not match
    // and leaves 0.
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    for (qsizetype r = 0; r < info.rowCount(); ++r) {
        // Field names are compared without case, and the first match decides.
        if (info.text(r, 0).compare(field, Qt::CaseInsensitive) != 0)
            continue;
        const auto m = sized.match(info.text(r, 1));
        if (m.hasMatch())
            size = m.captured(1).toInt();
        return {};
    }
    // No column of that name: MissingField, with size still 0.
    return {DbError::MissingField, QStringLiteral("Unknown field: ") + field};
}

DbError Database::ensureTablesTable()
{
    // IF NOT EXISTS lets every caller run this before touching the tracking table.
    return m_db->connection().exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Name TEXT NOT NULL PRIMARY KEY COLLATE "
                       "NOCASE, DateCreated TEXT NOT NULL)")
            .arg(QLatin1String(TablesTable)));
}

DbError Database::CreateTable(const QString &name, const std::vector<FieldDef> &fields)
{
    const auto table = bracketName(name);
    if (!table)
        return badNameError(name);
    QStringList columns;
    for (const FieldDef &f : fields) {
        const auto column = bracketName(f.name);
        if (!column)
            return badNameError(f.name);
        // Long maps to INTEGER, Date to TEXT, and Text to TEXT(size): {Title, Text, 80, noCase}
        // gives a Title column "TEXT(80) COLLATE NOCASE".
        const QString type = f.type == FieldDef::Long   ? QStringLiteral("INTEGER")
                             : f.type == FieldDef::Date ? QStringLiteral("TEXT")
                                                        : QStringLiteral("TEXT(%1)").arg(f.size);
        columns << *column + QLatin1Char(' ') + type +
                       (f.noCase ? QStringLiteral(" COLLATE NOCASE") : QString());
    }
    DbConnection &db = m_db->connection();
    // Inside a caller's transaction, this function neither commits nor rolls back; the caller
    // decides.
    const bool ownTransaction = !db.inTransaction();
    if (ownTransaction) {
        if (DbError e = db.begin())
            return e;
    }
    DbError e = ensureTablesTable();
    if (!e)
        e = db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(*table, columns.join(", ")));
    if (!e)
        e = db.exec(QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (?, ?)")
                        .arg(QLatin1String(TablesTable)),
                    {name, clock().toString(Qt::ISODate)});
    if (e) {
        if (ownTransaction)
            db.rollback();
        // A duplicate table is reported by its message text and mapped to ObjectExists for
        // callers.
        if (e.description.contains(QLatin1String("already exists")))
            e.number = DbError::ObjectExists;
        return e;
    }
    return ownTransaction ? db.commit() : DbError{};
}

DbError Database::DropTable(const QString &name)
{
    const auto table = bracketName(name);
    if (!table)
        return badNameError(name);
    DbConnection &db = m_db->connection();
    // The table is dropped before its record, so a failed drop leaves the record in place.
    if (DbError e = db.exec(QStringLiteral("DROP TABLE %1").arg(*table)))
        return e;
    if (DbError e = ensureTablesTable())
        return e;
    return db.exec(QStringLiteral("DELETE FROM %1 WHERE Name = ?").arg(QLatin1String(TablesTable)),
                   {name});
}

DbError Database::DateCreated(const QString &table, QDateTime &created)
{
    created = {};
    if (DbError e = ensureTablesTable())
        return e;
    QVariant value;
    if (DbError e =
            m_db->connection().scalar(QStringLiteral("SELECT DateCreated FROM %1 WHERE Name = ?")
                                          .arg(QLatin1String(TablesTable)),
                                      {table}, value))
        return e;
    // A table with no record leaves `created` invalid.
    if (!value.isNull())
        created = QDateTime::fromString(value.toString(), Qt::ISODate);
    return {};
}

DbError QueryDefs::CreateQueryDef(const QString &name, const QString &sql)
{
    return m_db.createQuery(name, sql);
}

DbError QueryDefs::Rename(const QString &name, const QString &newName)
{
    return m_db.renameQuery(name, newName);
}

DbError QueryDefs::Delete(const QString &name)
{
    return m_db.deleteQuery(name);
}

DbError QueryDefs::SQL(const QString &name, QString &sql)
{
    // The first saved query whose name matches without regard to case wins.
    for (const SongDb::SavedQuery &query : m_db.savedQueries()) {
        if (query.name.compare(name, Qt::CaseInsensitive) == 0) {
            sql = query.sql;
            return {};
        }
    }
    return {DbError::NotInCollection, QStringLiteral("Item not found in this collection.")};
}
