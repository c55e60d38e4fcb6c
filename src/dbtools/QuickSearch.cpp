/*
 * Turns a QuickSearchChoice into a LIKE query over [ALL SONGS] and keeps one remembered choice for
 * the whole program.
 */
#include "dbtools/QuickSearch.h"

#include "core/ZelvioMod.h"

QString QuickSearchField(int box)
{
    // Indexed by box, so box must lie from 0 to FieldBoxes - 1.
    static const char *const names[QuickSearchChoice::FieldBoxes] = {"Name", "Author", "Category",
                                                                     "Midifile"};
    return QString::fromLatin1(names[box]);
}

QString BuildQuickSearchSql(const QString &selectClause, const QuickSearchChoice &choice)
{
    QString text = SqlQuote(choice.text.trimmed());
    // "love" becomes "*love*"; "lo*e" stays as typed.
    if (!text.contains(QLatin1Char('*')))
        text = QLatin1Char('*') + text + QLatin1Char('*');
    QString sql = selectClause + QStringLiteral(" FROM [ALL SONGS] Where (");
    bool first = true;
    for (int box = 0; box < QuickSearchChoice::FieldBoxes; ++box) {
        if (!choice.boxes[size_t(box)])
            continue;
        if (!first)
            sql += QStringLiteral(" OR ");
        first = false;
        sql += QLatin1Char('[') + QuickSearchField(box) + QStringLiteral("] Like '") + text +
               QLatin1Char('\'');
    }
    sql += QStringLiteral(") ");
    // The box after the field boxes adds the karaoke filter outside the OR group.
    if (choice.boxes[QuickSearchChoice::FieldBoxes])
        sql += QStringLiteral("AND [Codes] Like '*K*'");
    return sql;
}

QuickSearchChoice &RememberedSearch()
{
    static QuickSearchChoice remembered;
    return remembered;
}
