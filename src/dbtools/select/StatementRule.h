#pragma once

#include <QString>

// The statement that the text of the query builder's SQL box stands for. The song table, named
// in any letter case, gets the library's own column list `selectClause`; any other source
// gets "SELECT * FROM ".
QString StatementFromText(const QString &text, const QString &selectClause);

// A saved query's SQL as the maintenance window shows it: everything up to the blank after
// the first "FROM" becomes "SELECT * FROM ", so the field list reads "*".
QString ShownQuerySql(const QString &sql);
