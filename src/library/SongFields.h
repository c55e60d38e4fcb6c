#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The song record's twelve grid fields: the SELECT entries every song query of the program is
// built from, their column aliases and widths, and the test that tells a song table from any
// other table.

// The grid fields in grid order (the C++ index is the grid column, one less than the field
// list's 1-based index).
enum class SongField {
    ID,
    Name,
    Author,
    Trans,
    Tempo,
    Vol,
    Mel,
    Muted,
    Category,
    Codes,
    Qty,
    Midifile
};
constexpr int SongFieldCount = 12;

// `GridFields`: the twelve SELECT entries exactly as written ("TRANSPOSE AS Trans", ...).
const QStringList &GridFields();
// `GridFieldWidths`: the design width of each grid column, in twips.
const std::array<int, SongFieldCount> &GridFieldWidths();

// The field's name in `All Songs` ("Transpose") and the column name a song query gives it
// ("Trans").
QString baseFieldName(SongField field);
QString aliasFieldName(SongField field);

// "SELECT " + the twelve entries joined by ", ".
QString BuildSelectClause();
// The grid's default record source: the select clause + " FROM [All Songs];".
QString DefaultRecordSource();

// Width in twips of grid column `column` (0-based) for a grid `gridWidth` twips wide: the
// table value, except the Name column, which is 3000 in a grid wider than 10000.
int GridColumnWidth(int column, int gridWidth);
// The widest text a cell of grid column `column` (0-based) can show where that is wider than
// the column's design width, else "": the song's parameters and quality are 16-bit numbers,
// down to "-32768".
QString GridColumnWidestValue(int column);

// True when the field names hold one field for each of the twelve grid entries (compared
// with the entry's first word, without case); extra fields do not matter.
bool IsSongTable(const QStringList &fieldNames);

// Where each grid field sits in a result, by alias or base name ("Trans" or "Transpose"),
// -1 when the result lacks it.
struct SongColumns {
    std::array<int, SongFieldCount> index{};
    int operator[](SongField f) const { return index[size_t(f)]; }
    bool has(SongField f) const { return index[size_t(f)] >= 0; }
};
SongColumns resolveSongColumns(const QStringList &columnNames);

// The fields the current release added to `All Songs`, in the order they are appended, each
// with the SQLite declaration of the template.
struct AddedSongField {
    QString name;
    QString declaration;
};
const QList<AddedSongField> &UpgradeFields();

// A saved query's SQL rewritten for the upgrade: the select clause, one blank and the query's
// own text from its first "FROM" on. Nothing when the text holds no "FROM".
std::optional<QString> UpgradedQuerySql(const QString &sql);

// `ShortcutKey`: the character at 1-based `position` of the shortcut string, "" beyond it.
QString ShortcutKey(const QString &shortCuts, int position);
