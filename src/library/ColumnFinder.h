#pragma once

#include "platform/db/DbError.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <unordered_set>

class frmDataGrid;

// Finds a text in the grid's current column with the wildcards "*", "?", "#" and "[...]"
// (`FindInColumn`) and finds it again from the row after the current one (`FindNext`). A
// source read whole is matched in memory. A paged source is never walked cell by cell, and
// the database runs the search with the window's events going on (Esc stops it): the next
// page of rows is looked up by ID first, and a match there ends the search; otherwise one
// pass over the column finds the IDs of every match (and completes the rows still being
// counted), kept for the repeats of the search until the rows change.
// The window's `FindText` holds the pattern as an SQL literal's body
// (quotes doubled), which is also what the not-found message shows.
class ColumnFinder {
public:
    explicit ColumnFinder(frmDataGrid &window);
    ~ColumnFinder();
    ColumnFinder(const ColumnFinder &) = delete;
    ColumnFinder &operator=(const ColumnFinder &) = delete;

    void FindInColumn(const QString &defaultText);
    void FindNext();

    // The answer of the input box as `FindText`: quotes doubled, "*" around it unless it
    // holds one.
    static QString findTextOf(const QString &answer);

private:
    // The first row from `fromRow` whose cell in `column` matches `FindText`.
    std::optional<int> firstMatch(int column, int fromRow, DbError &error);
    // In a paged source: the first match among the page of rows from `fromRow`, by their IDs.
    DbError matchInNextPage(const QString &name, int fromRow, std::optional<int> &found);
    // In a paged source: the IDs of every match of column `name` into m_hits.
    DbError passOverColumn(const QString &name);
    // Searches the current column from `fromRow`; `quiet` shows nothing and stays put when
    // nothing matches.
    void search(int fromRow, bool quiet);
    int currentColumn() const;

    // The IDs of a paged source whose cell in `column` matches `pattern`, kept for the
    // repeats of a search until the rows change.
    struct Hits {
        QString column;
        QString pattern;
        std::unordered_set<qint64> ids;
    };

    frmDataGrid &m_window;
    std::optional<Hits> m_hits;
    QList<QMetaObject::Connection> m_connections;
    bool m_busy = false; // a search (or its question) is under way: a second does nothing
};
