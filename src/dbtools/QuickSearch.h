#pragma once

#include <QString>

#include <array>

// The quick search: a text looked for anywhere in some fields of [ALL SONGS], optionally
// among karaoke songs only, and the search remembered for the next time.
struct QuickSearchChoice {
    static constexpr int Boxes = 5; // Name, Author, Category, MidiFile, karaoke only
    static constexpr int FieldBoxes = 4;

    QString text;                   // as typed
    std::array<int, Boxes> boxes{}; // 1 checked, 0 not
};

// The field names written into the SQL, by box.
QString QuickSearchField(int box);

// The statement: the library's select clause, then the terms. The text goes in through
// SqlQuote, so it cannot leave its literal; "*" is added on both sides unless it holds one.
QString BuildQuickSearchSql(const QString &selectClause, const QuickSearchChoice &choice);

// The program-wide remembered search; before any search its text is empty.
QuickSearchChoice &RememberedSearch();
