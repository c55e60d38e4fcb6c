/*
 * Reads Author and Name for the report by wrapping the record source's statement in a subquery,
 * and turns NULL fields into a visible mark.
 */
#include "dbtools/report/ReportRows.h"

#include "dbtools/DbEngine.h"

namespace {

// Printed for a NULL field, so a missing value looks different from an empty one.
const QString NullText = QStringLiteral("****");

QString fieldText(const ResultTable &rows, qsizetype row, int column)
{
    return rows.isNull(row, column) ? NullText : rows.text(row, column);
}

} // namespace

QString ReportRowsStatement(const QString &sourceStatement, const ReportSource &source)
{
    QString statement = sourceStatement.trimmed();
    // A semicolon inside the subquery's parentheses would make the statement invalid.
    while (statement.endsWith(QLatin1Char(';')))
        statement = statement.chopped(1).trimmed();
    // "||" is NULL when either part is: such rows sort first, as the author order wants.
    const QString sort = source.authorOrder ? QStringLiteral("([Author] || [Name]) COLLATE NOCASE")
                                            : source.sortOrder.trimmed();
    // The newline before the closing parenthesis keeps a trailing -- comment in the source
    // statement from hiding it.
    QString sql = QStringLiteral("SELECT [Author], [Name] FROM (%1\n)").arg(statement);
    // With no author order and an empty library sort, no ORDER BY is added and rows come in the
    // statement's own order.
    if (!sort.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + sort;
    return sql;
}

DbError ReadReportRows(const ReportSource &source, std::vector<ReportSong> &songs)
{
    songs.clear();
    DbError error;
    auto db = Database::OpenDatabase(source.databaseName, error);
    if (!db)
        return error;
    QString statement;
    if (DbError e = db->songs().sourceStatement(source.currentSql, statement))
        return e;
    const QString sql = ReportRowsStatement(statement, source);
    DbConnection &connection = db->songs().connection();
    if (DbError e = connection.checkReadOnlySelect(sql))
        return e;
    ResultTable rows;
    if (DbError e = connection.query(sql, {}, rows))
        return e;
    songs.reserve(size_t(rows.rowCount()));
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        songs.push_back({fieldText(rows, r, 0), fieldText(rows, r, 1)});
    return {};
}
