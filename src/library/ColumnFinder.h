#pragma once

#include "platform/db/DbError.h"

#include <QString>

#include <optional>

class frmDataGrid;

// Finds a text in the grid's current column with the wildcards "*", "?", "#" and "[...]"
// (`FindInColumn`) and finds it again from the row after the current one (`FindNext`). The
// column is read once per search and matched in memory, so a large paged source is never
// walked cell by cell. The window's `FindText` holds the pattern as an SQL literal's body
// (quotes doubled), which is also what the not-found message shows.
class ColumnFinder {
public:
    explicit ColumnFinder(frmDataGrid &window) : m_window(window) {}

    void FindInColumn(const QString &defaultText);
    void FindNext();

    // The answer of the input box as `FindText`: quotes doubled, "*" around it unless it
    // holds one.
    static QString findTextOf(const QString &answer);

private:
    // The first row from `fromRow` whose cell in `column` matches `FindText`.
    std::optional<int> firstMatch(int column, int fromRow, DbError &error) const;
    // Searches the current column from `fromRow`; `quiet` shows nothing and stays put when
    // nothing matches.
    void search(int fromRow, bool quiet);
    int currentColumn() const;

    frmDataGrid &m_window;
    bool m_findBusy = false;
    bool m_nextBusy = false;
};
