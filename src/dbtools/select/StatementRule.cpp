/*
 * Turns the query builder's text into full statements and rewrites saved query SQL for display.
 */
#include "dbtools/select/StatementRule.h"

QString StatementFromText(const QString &text, const QString &selectClause)
{
    if (text.left(11).compare(QLatin1String("[ALL SONGS]"), Qt::CaseInsensitive) == 0)
        return selectClause + QLatin1String(" FROM ") + text;
    return QLatin1String("SELECT * FROM ") + text;
}

QString ShownQuerySql(const QString &sql)
{
    const qsizetype from = sql.toUpper().indexOf(QLatin1String("FROM"));
    if (from < 0)
        return sql;
    // Example: "SELECT a FROM [T]" gives "SELECT * FROM [T]".
    return QLatin1String("SELECT * FROM ") + sql.mid(from + 5);
}
