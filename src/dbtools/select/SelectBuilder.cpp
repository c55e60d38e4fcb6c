/*
 * Builds the SQL text and the order terms of the query builder without any widget: BuildSql joins
 * the filled condition rows and the order terms into one line, and the other functions keep the
 * order list and the condition values in their form.
 */
#include "dbtools/select/SelectBuilder.h"

namespace SelectBuilder {

const QStringList &Fields()
{
    static const QStringList fields = {"Name",  "Author",  "Category",
                                       "Codes", "Quality", "MidiFile"};
    return fields;
}

// Each condition ends with a blank, so what follows it comes after two blanks or one.
QString BuildSql(const Choice &choice)
{
    QString sql = QLatin1Char('[') + choice.source + QLatin1Char(']');
    bool written = false;
    for (const Condition &row : choice.rows) {
        // A row counts only when both a field and a value are set, so a single filled row gets
        // Where and no join word.
        if (row.value.isEmpty() || row.field.isEmpty())
            continue;
        if (written)
            sql += choice.joinWithAnd ? QLatin1String(" And ") : QLatin1String(" Or ");
        else
            sql += QLatin1String(" Where ");
        // Example: source Songs with only Name Like a gives "[Songs] Where Name Like 'a' ;".
        sql += row.field + QLatin1Char(' ') + row.op + QLatin1String(" '") + row.value +
               QLatin1String("' ");
        written = true;
    }
    if (!choice.orderTerms.isEmpty())
        sql += QLatin1String(" Order by ") + choice.orderTerms.join(QLatin1String(", "));
    return sql + QLatin1Char(';');
}

void OrderFieldChanged(QStringList &terms, const QString &field, bool checked)
{
    if (checked) {
        terms << field + QLatin1String(" Asc");
        return;
    }
    for (qsizetype i = 0; i < terms.size(); ++i) {
        // Matches on a prefix of the field's length: unchecking Name removes "Name Asc" or "Name
        // Desc", whichever comes first.
        if (terms[i].left(field.size()) == field) {
            terms.removeAt(i);
            return;
        }
    }
}

QString ToggledOrderTerm(const QString &term)
{
    const qsizetype blank = term.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return term;
    // The head keeps the blank, so "Author Desc" becomes "Author Asc"; a term with no blank is
    // returned as it was.
    const QString head = term.left(blank + 1);
    return head + (term.mid(blank + 1, 1) == QLatin1String("A") ? QLatin1String("Desc")
                                                                : QLatin1String("Asc"));
}

bool RemoveFirstQuote(QString &value)
{
    const qsizetype quote = value.indexOf(QLatin1Char('\''));
    if (quote < 0)
        return false;
    value.remove(quote, 1);
    return true;
}

} // namespace SelectBuilder
