/*
 * Reads and changes a song database through a DbConnection. Every read starts from a "source",
 * SELECT text or a table or query name, which sourceStatement turns into a checked read-only
 * SELECT and overSource wraps as a subquery with a column list and a tail (WHERE, ORDER BY,
 * LIMIT), checking the whole again. Values are always bound as parameters, and names are put in
 * only through bracketName, whose failure becomes badNameError. Saved queries are SQL views plus a
 * row in MSysZelQueries that keeps the SQL as the user wrote it. Changes of several steps run in a
 * Transaction, which rolls back when it is left without a successful commit.
 */
#include "library/SongDb.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "library/SongFields.h"

namespace {

// Trims and strips every trailing semicolon, with spaces between them: "SELECT 1 ; ;" becomes
// "SELECT 1". The result is always trimmed.
QString withoutTrailingSemicolons(QString sql)
{
    for (;;) {
        const QString trimmed = sql.trimmed();
        if (!trimmed.endsWith(QLatin1Char(';')))
            return trimmed;
        sql = trimmed.chopped(1);
    }
}

// Only text starting with SELECT, in any case, counts as SQL; anything else is taken as a table or
// query name.
bool isSqlText(const QString &source)
{
    return source.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(DbConnection &db) : m_db(db) {}
    // Covers every early return: a failed step leaves the scope without commit, so the work is
    // rolled back.
    ~Transaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    DbError begin() { return m_db.begin(); }
    DbError commit()
    {
        DbError e = m_db.commit();
        // A failed commit leaves m_done false, so the destructor still rolls back.
        m_done = !e;
        return e;
    }

private:
    DbConnection &m_db;
    bool m_done = false;
};

} // namespace

DbError badNameError(const QString &name)
{
    return {DbError::UnknownName, QStringLiteral("'%1' is not a valid name").arg(name)};
}

namespace {

// "[a], [b]": the column names bracketed and joined for a SELECT list.
DbError columnList(const QStringList &columns, QString &list)
{
    QStringList names;
    for (const QString &column : columns) {
        const auto name = bracketName(column);
        // The first invalid name aborts the whole list with its own error.
        if (!name)
            return badNameError(column);
        names << *name;
    }
    list = names.join(QStringLiteral(", "));
    return {};
}

} // namespace

SongDb::SongDb(std::unique_ptr<DbConnection> connection) : m_db(std::move(connection)) {}

std::unique_ptr<SongDb> SongDb::open(const QString &path, DbError &error)
{
    auto connection = openSongDatabase(path, error);
    if (!connection)
        return nullptr;
    return std::make_unique<SongDb>(std::move(connection));
}

DbError SongDb::sourceStatement(const QString &source, QString &statement)
{
    // SELECT text is used as it is; a name becomes "SELECT * FROM" with the bracketed name. Both
    // kinds go through the read-only check.
    if (isSqlText(source)) {
        statement = source.trimmed();
    } else {
        const auto name = bracketName(source.trimmed());
        if (!name)
            return badNameError(source);
        statement = QStringLiteral("SELECT * FROM ") + *name;
    }
    return m_db->checkReadOnlySelect(statement);
}

// "SELECT <what> FROM (<source>)<tail>", checked again as a whole. The line break before ")"
// ends a "--" comment the source ends with.
DbError SongDb::overSource(const QString &source, const QString &what, const QString &tail,
                           QString &statement)
{
    QString plain;
    if (DbError e = sourceStatement(source, plain))
        return e;
    statement =
        QStringLiteral("SELECT %1 FROM (%2\n)%3").arg(what, withoutTrailingSemicolons(plain), tail);
    return m_db->checkReadOnlySelect(statement);
}

DbError SongDb::orderClause(const Order &order, QString &clause)
{
    clause.clear();
    // An empty column means no ordering and an empty clause, not an error.
    if (order.column.isEmpty())
        return {};
    const auto name = bracketName(order.column);
    if (!name)
        return badNameError(order.column);
    clause = QStringLiteral(" ORDER BY ") + *name;
    if (order.descending)
        clause += QStringLiteral(" DESC");
    return {};
}

DbError SongDb::sourceColumns(const QString &source, QStringList &names)
{
    QString statement;
    // LIMIT 0 fetches no rows but still yields the column names.
    if (DbError e = overSource(source, QStringLiteral("*"), QStringLiteral(" LIMIT 0"), statement))
        return e;
    ResultTable none;
    if (DbError e = m_db->query(statement, {}, none))
        return e;
    names = none.columnNames();
    return {};
}

DbError SongDb::readSource(const QString &source, const Order &order, ResultTable &out)
{
    QString orderBy, statement;
    if (DbError e = orderClause(order, orderBy))
        return e;
    // Without ordering the source statement runs unwrapped.
    if (order.column.isEmpty()) {
        if (DbError e = sourceStatement(source, statement))
            return e;
    } else if (DbError e = overSource(source, QStringLiteral("*"), orderBy, statement)) {
        return e;
    }
    return m_db->query(statement, {}, out);
}

DbError SongDb::idsStatement(const QString &source, const QString &idColumn, const Order &order,
                             QString &statement)
{
    const auto id = bracketName(idColumn);
    if (!id)
        return badNameError(idColumn);
    QString orderBy;
    if (DbError e = orderClause(order, orderBy))
        return e;
    return overSource(source, *id, orderBy, statement);
}

DbError SongDb::readSourceIds(const QString &source, const QString &idColumn, const Order &order,
                              std::vector<qint64> &ids, bool &allIntegers, int limit)
{
    QString statement;
    if (DbError e = idsStatement(source, idColumn, order, statement))
        return e;
    // A limit of zero or less means no limit.
    if (limit > 0)
        statement += QStringLiteral(" LIMIT %1").arg(limit);
    return m_db->queryIntegers(statement, {}, ids, allIntegers);
}

DbError SongDb::readSourceColumns(const QString &source, const QStringList &columns,
                                  const QString &orderColumn, ResultTable &out)
{
    QString names;
    if (DbError e = columnList(columns, names))
        return e;
    QString orderBy;
    if (!orderColumn.isEmpty()) {
        const auto name = bracketName(orderColumn);
        if (!name)
            return badNameError(orderColumn);
        orderBy = QStringLiteral(" ORDER BY ") + *name + QStringLiteral(" COLLATE NOCASE");
    }
    QString statement;
    if (DbError e = overSource(source, names, orderBy, statement))
        return e;
    return m_db->query(statement, {}, out);
}

DbError SongDb::readSourcePairs(const QString &source, const QString &keyColumn,
                                const QString &textColumn,
                                const std::function<void(qint64, QByteArrayView)> &row)
{
    QString names;
    if (DbError e = columnList({keyColumn, textColumn}, names))
        return e;
    QString statement;
    if (DbError e = overSource(source, names,
                               QStringLiteral(" ORDER BY ") + *bracketName(textColumn) +
                                   QStringLiteral(" COLLATE NOCASE"),
                               statement))
        return e;
    return m_db->visitRows(statement, {}, [&row](const DbRow &r) { row(r.integer(0), r.text(1)); });
}

DbError SongDb::matchingIds(const QString &source, const QString &idColumn, const QString &column,
                            const QString &pattern, const std::vector<qint64> *among,
                            std::unordered_set<qint64> &ids)
{
    ids.clear();
    const auto id = bracketName(idColumn);
    const auto name = bracketName(column);
    if (!id || !name)
        return badNameError(id ? column : idColumn);
    QVariantList values;
    QString amongIds;
    // The id placeholders come before the pattern's in the statement, so the values are bound in
    // that same order.
    if (among) {
        QStringList marks;
        for (qint64 v : *among) {
            marks << QStringLiteral("?");
            values << v;
        }
        amongIds = QStringLiteral("%1 IN (%2) AND ").arg(*id, marks.join(QLatin1Char(',')));
    }
    values << pattern;
    QString statement;
    if (DbError e = overSource(
            source, *id, QStringLiteral(" WHERE %1like(?, %2)").arg(amongIds, *name), statement))
        return e;
    return m_db->visitRows(statement, values, [&ids](const DbRow &r) { ids.insert(r.integer(0)); });
}

DbError SongDb::visitMatches(const QString &source, const QString &idColumn, const Order &order,
                             const QString &column, const QString &pattern, const MatchVisit &row)
{
    const auto id = bracketName(idColumn);
    const auto name = bracketName(column);
    if (!id || !name)
        return badNameError(id ? column : idColumn);
    QString orderBy, statement;
    if (DbError e = orderClause(order, orderBy))
        return e;
    // Every row of the source is visited, not only the matches: column 0 is the id and column 1
    // the like() result, passed on as a flag.
    if (DbError e = overSource(source, QStringLiteral("%1, like(?, %2)").arg(*id, *name), orderBy,
                               statement))
        return e;
    return m_db->visitRows(statement, {pattern},
                           [&row](const DbRow &r) { row(r, r.integer(1) != 0); });
}

DbError SongDb::readSourceRows(const QString &source, const QString &idColumn,
                               const std::vector<qint64> &ids, ResultTable &out,
                               const QStringList &columns)
{
    const auto id = bracketName(idColumn);
    if (!id)
        return badNameError(idColumn);
    QString what = QStringLiteral("*");
    // No columns means every column.
    if (!columns.isEmpty())
        if (DbError e = columnList(columns, what))
            return e;
    QStringList marks;
    QVariantList values;
    for (qint64 v : ids) {
        marks << QStringLiteral("?");
        values << v;
    }
    QString statement;
    if (DbError e = overSource(
            source, what, QStringLiteral(" WHERE %1 IN (%2)").arg(*id, marks.join(',')), statement))
        return e;
    return m_db->query(statement, values, out);
}

DbError SongDb::countStatement(const QString &source, QString &statement)
{
    return overSource(source, QStringLiteral("COUNT(*)"), QString(), statement);
}

DbError SongDb::filteredStatement(const QString &source, const QString &criterion,
                                  QString &statement)
{
    return overSource(source, QStringLiteral("*"),
                      QStringLiteral(" WHERE (") + criterion + QStringLiteral("\n)"), statement);
}

DbError SongDb::countSource(const QString &source, qint64 &count)
{
    QString statement;
    if (DbError e = countStatement(source, statement))
        return e;
    QVariant value;
    if (DbError e = m_db->scalar(statement, {}, value))
        return e;
    count = value.toLongLong();
    return {};
}

QStringList SongDb::tableFields(const QString &table)
{
    ResultTable info;
    QStringList names;
    // A failed query and an unknown table both give an empty list.
    if (m_db->query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}, info))
        return names;
    for (qsizetype r = 0; r < info.rowCount(); ++r)
        names << info.text(r, 0);
    return names;
}

bool SongDb::IsSongTable(const QString &table)
{
    return ::IsSongTable(tableFields(table));
}

QStringList SongDb::songTables()
{
    QStringList names;
    songTables(names);
    return names;
}

DbError SongDb::songTables(QStringList &names)
{
    names.clear();
    ResultTable tables;
    if (DbError e = m_db->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                               "'table' ORDER BY name COLLATE NOCASE"),
                                {}, tables))
        return e;
    for (qsizetype r = 0; r < tables.rowCount(); ++r) {
        const QString name = tables.text(r, 0);
        // Tables whose names start with "~" or "MSys" are never listed, even if they have song
        // fields.
        if (name.startsWith(QLatin1Char('~')) || name.startsWith(QLatin1String("MSys")))
            continue;
        if (IsSongTable(name))
            names << name;
    }
    return {};
}

bool SongDb::hasQueryTable()
{
    QVariant found;
    // An error leaves `found` invalid, which reads as 0, so a failed check answers false.
    m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                "name = ? COLLATE NOCASE"),
                 {QString::fromLatin1(QueryTableName)}, found);
    return found.toInt() > 0;
}

QList<SongDb::SavedQuery> SongDb::savedQueries()
{
    QList<SavedQuery> queries;
    savedQueries(queries);
    return queries;
}

DbError SongDb::savedQueries(QList<SavedQuery> &queries)
{
    queries.clear();
    if (!hasQueryTable())
        return {};
    ResultTable rows;
    // The join lists only rows whose view still exists, matching names without regard to case.
    if (DbError e = m_db->query(QStringLiteral("SELECT q.Name, q.SQL FROM MSysZelQueries q "
                                               "JOIN sqlite_master m ON m.type = 'view' "
                                               "AND m.name = q.Name COLLATE NOCASE "
                                               "ORDER BY q.Name COLLATE NOCASE"),
                                {}, rows))
        return e;
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        queries << SavedQuery{rows.text(r, 0), rows.text(r, 1)};
    return {};
}

DbError SongDb::ensureQueryTable()
{
    // The name is a case-insensitive key, so one query per name whatever its letter case.
    return m_db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS MSysZelQueries ("
                                     "Name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
                                     "SQL TEXT NOT NULL)"));
}

// The view holds the query; the side row keeps its SQL as the user wrote it.
DbError SongDb::writeView(const QString &name, const QString &sql, bool replace)
{
    const auto view = bracketName(name);
    if (!view)
        return badNameError(name);
    // Checked after bracketName, so a blank name fails with its own message only when bracketName
    // accepts it.
    if (name.trimmed().isEmpty())
        return {DbError::UnknownName, GetMessageText(MessageNumber::QueryNameBlank)};
    // The view gets the body without trailing semicolons, while the side row keeps `sql` exactly
    // as given.
    const QString body = withoutTrailingSemicolons(sql);
    if (DbError e = m_db->checkReadOnlySelect(body))
        return e;
    if (replace) {
        if (DbError e = m_db->exec(QStringLiteral("DROP VIEW IF EXISTS ") + *view))
            return e;
    }
    if (DbError e = m_db->exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(*view, body)))
        return e;
    // INSERT OR REPLACE updates the side row of a name that already has one, in any letter case.
    return m_db->exec(QStringLiteral("INSERT OR REPLACE INTO MSysZelQueries (Name, SQL) "
                                     "VALUES (?, ?)"),
                      {name, sql});
}

DbError SongDb::createQuery(const QString &name, const QString &sql)
{
    Transaction t(*m_db);
    if (DbError e = t.begin())
        return e;
    if (DbError e = ensureQueryTable())
        return e;
    if (DbError e = writeView(name, sql, false))
        return e;
    return t.commit();
}

DbError SongDb::replaceQuery(const QString &name, const QString &sql)
{
    Transaction t(*m_db);
    if (DbError e = t.begin())
        return e;
    if (DbError e = ensureQueryTable())
        return e;
    if (DbError e = writeView(name, sql, true))
        return e;
    return t.commit();
}

DbError SongDb::deleteQuery(const QString &name)
{
    const auto view = bracketName(name);
    if (!view)
        return badNameError(name);
    Transaction t(*m_db);
    if (DbError e = t.begin())
        return e;
    // IF EXISTS makes deleting a missing query succeed; the side table may not exist either.
    if (DbError e = m_db->exec(QStringLiteral("DROP VIEW IF EXISTS ") + *view))
        return e;
    if (hasQueryTable()) {
        if (DbError e =
                m_db->exec(QStringLiteral("DELETE FROM MSysZelQueries WHERE Name = ?"), {name}))
            return e;
    }
    return t.commit();
}

// The old view goes first, so a change of letter case alone is a rename too; a new name
// that is taken fails the create and the rollback brings the old query back.
DbError SongDb::renameQuery(const QString &name, const QString &newName)
{
    const auto view = bracketName(name);
    if (!view)
        return badNameError(name);
    if (!bracketName(newName))
        return badNameError(newName);
    Transaction t(*m_db);
    if (DbError e = t.begin())
        return e;
    std::optional<QString> sql;
    // savedQueries lists only names that have a view, so the plain DROP VIEW below finds one.
    for (const SavedQuery &query : savedQueries()) {
        if (query.name.compare(name, Qt::CaseInsensitive) == 0)
            sql = query.sql;
    }
    if (!sql)
        return {DbError::NotInCollection, QStringLiteral("Item not found in this collection.")};
    if (DbError e = m_db->exec(QStringLiteral("DROP VIEW ") + *view))
        return e;
    if (DbError e = m_db->exec(QStringLiteral("DELETE FROM MSysZelQueries WHERE Name = ?"), {name}))
        return e;
    if (DbError e = writeView(newName, *sql, false))
        return e;
    return t.commit();
}

DbError SongDb::UpgradeSongTable()
{
    const QString table = QString::fromLatin1(SongTableName);
    const QString bracketed = *bracketName(table);
    Transaction t(*m_db);
    if (DbError e = t.begin())
        return e;
    const QStringList existing = tableFields(table);
    for (const AddedSongField &field : UpgradeFields()) {
        if (existing.contains(field.name, Qt::CaseInsensitive))
            continue;
        const QString add = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(bracketed, *bracketName(field.name), field.declaration);
        if (DbError e = m_db->exec(add))
            return e;
    }
    for (const SavedQuery &query : savedQueries()) {
        // Queries whose names start with "~" are left as they are.
        if (query.name.startsWith(QLatin1Char('~')))
            continue;
        const auto upgraded = UpgradedQuerySql(query.sql);
        if (!upgraded)
            continue;
        if (DbError e = writeView(query.name, *upgraded, true))
            return e;
    }
    return t.commit();
}

DbError SongDb::updateSongField(const QString &table, const QString &field, const QVariant &value,
                                qint64 id)
{
    const auto t = bracketName(table);
    const auto f = bracketName(field);
    if (!t || !f)
        return badNameError(t ? field : table);
    // The row is found by its ID column; no matching ID changes nothing and is not an error.
    return m_db->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(*t, *f), {value, id});
}

DbError SongDb::updateSongFields(const QString &table,
                                 const QList<std::pair<QString, QVariant>> &values, qint64 id)
{
    const auto t = bracketName(table);
    if (!t)
        return badNameError(table);
    // An empty list writes nothing and succeeds.
    if (values.isEmpty())
        return {};
    QStringList sets;
    QVariantList bound;
    for (const auto &[field, value] : values) {
        const auto f = bracketName(field);
        if (!f)
            return badNameError(field);
        sets << *f + QStringLiteral(" = ?");
        bound << value;
    }
    // The id is bound last, after every field value, to match the placeholder order.
    bound << id;
    return m_db->exec(
        QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(*t, sets.join(QStringLiteral(", "))),
        bound);
}

DbError SongDb::deleteSong(const QString &table, qint64 id)
{
    const auto t = bracketName(table);
    if (!t)
        return badNameError(table);
    return m_db->exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(*t), {id});
}

DbError SongDb::placeSongFilesIn(const QString &folder)
{
    const QString table = QString::fromLatin1(SongTableName);
    // Prepends `folder` to MidiFile in every row of the song table; SQLite's || gives NULL where
    // MidiFile is NULL.
    return m_db->exec(
        QStringLiteral("UPDATE %1 SET MidiFile = ? || MidiFile").arg(*bracketName(table)),
        {folder});
}
