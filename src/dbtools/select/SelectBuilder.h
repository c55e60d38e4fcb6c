#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The rules of the query builder window, free of widgets: the SQL text from the state of its
// controls, the field and order lists, and the value check.
namespace SelectBuilder {

// The fields offered in the condition rows and the order list, in list order.
const QStringList &Fields();

struct Condition {
    QString field; // empty: no field checked
    QString op = QStringLiteral("Like");
    QString value;
};

struct Choice {
    QString source; // a table or saved query
    std::array<Condition, 2> rows;
    bool joinWithAnd = false; // "OR" is the default
    QStringList orderTerms;   // "Name Asc", "Author Desc", ... in the order chosen
};

// The text of the SQL box: "[source]", the conditions, the order and ";".
QString BuildSql(const Choice &choice);

// The order terms after a field of the order list was checked or unchecked: a checked field
// is added as "<field> Asc" at the end, an unchecked one loses its first term.
void OrderFieldChanged(QStringList &terms, const QString &field, bool checked);

// A click on an order term turns "Asc" into "Desc" and back.
QString ToggledOrderTerm(const QString &term);

// Removes the first single quote of a condition value; false when there is none.
bool RemoveFirstQuote(QString &value);

} // namespace SelectBuilder
