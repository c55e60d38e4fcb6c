#pragma once

#include "dbtools/report/ZelPrint.h"
#include "platform/db/DbError.h"

#include <QString>

#include <vector>

// Where the report's songs come from: the library's record source in its database.
struct ReportSource {
    QString databaseName;
    QString currentSql; // an SQL text, or the name of a table or saved query
    QString sortOrder;  // the library's "[name]" or "[name] desc", "" for none
    bool authorOrder = true;
};

// The statement that reads Author and Name in the report's order from the statement of the
// record source.
QString ReportRowsStatement(const QString &sourceStatement, const ReportSource &source);

// Reads the Author and Name of every row of the source on a connection of its own, sorted by
// author and name (Null first) or in the library's order. Only a read-only SELECT is run.
DbError ReadReportRows(const ReportSource &source, std::vector<ReportSong> &songs);
