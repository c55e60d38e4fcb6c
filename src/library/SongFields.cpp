/*
 * A fixed table of the twelve grid fields, each with its SELECT entry, its name in the song table,
 * its result alias and its design width, and a set of functions that all read that table by field
 * index. GridFields and GridFieldWidths build their lists from it once, on the first call, and
 * keep them. BuildSelectClause and DefaultRecordSource join the entries into SQL. IsSongTable and
 * resolveSongColumns match outside column names against the entries without letter case.
 * UpgradeFields and UpgradedQuerySql supply the fields and the query text for the upgrade of an
 * old song table.
 */
#include "library/SongFields.h"

namespace {

// `entry` is the text written in the SELECT list, `base` the field's name in the table, `alias`
// the result column the entry yields, and `width` the design width in twips.
struct FieldNames {
    const char *entry;
    const char *base;
    const char *alias;
    int width;
};

// Rows must stay in SongField order, because every lookup indexes this array with int(field).
constexpr FieldNames Fields[SongFieldCount] = {
    {"ID", "ID", "ID", 540},
    {"Name", "Name", "Name", 2100},
    {"Author", "Author", "Author", 1410},
    {"TRANSPOSE AS Trans", "Transpose", "Trans", 570},
    {"ITempo AS Tempo", "ITempo", "Tempo", 660},
    {"IVolume AS Vol", "IVolume", "Vol", 420},
    {"MelodyCh AS Mel", "MelodyCh", "Mel", 420},
    {"MutedCh AS Muted", "MutedCh", "Muted", 600},
    {"Category", "Category", "Category", 1380},
    {"Codes", "Codes", "Codes", 900},
    {"Quality as Qty", "Quality", "Qty", 360},
    {"Midifile", "MidiFile", "Midifile", 4500},
};

// Index of SongField::Name, the one column whose width depends on the grid.
constexpr int NameColumn = 1;
constexpr int WideGrid = 10000; // twips
constexpr int WideNameColumn = 3000;

// Everything before the first blank, or the whole entry when it has none: "ITempo AS Tempo" gives
// "ITempo" and "Name" gives "Name".
QString firstWord(const QString &entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    return blank < 0 ? entry : entry.left(blank);
}

} // namespace

const QStringList &GridFields()
{
    static const QStringList fields = [] {
        QStringList l;
        for (const FieldNames &f : Fields)
            l << QString::fromLatin1(f.entry);
        return l;
    }();
    return fields;
}

const std::array<int, SongFieldCount> &GridFieldWidths()
{
    static const std::array<int, SongFieldCount> widths = [] {
        std::array<int, SongFieldCount> w{};
        for (int i = 0; i < SongFieldCount; ++i)
            w[size_t(i)] = Fields[i].width;
        return w;
    }();
    return widths;
}

QString baseFieldName(SongField field)
{
    return QString::fromLatin1(Fields[int(field)].base);
}

QString aliasFieldName(SongField field)
{
    return QString::fromLatin1(Fields[int(field)].alias);
}

QString BuildSelectClause()
{
    return QStringLiteral("SELECT ") + GridFields().join(QStringLiteral(", "));
}

QString DefaultRecordSource()
{
    return BuildSelectClause() + QStringLiteral(" FROM [All Songs];");
}

// Example: (1, 12000) gives 3000, while (1, 10000) gives 2100 because the grid must be strictly
// wider than 10000. A column below 0 or from 12 up gives 0.
int GridColumnWidth(int column, int gridWidth)
{
    if (column == NameColumn)
        return gridWidth > WideGrid ? WideNameColumn : Fields[NameColumn].width;
    if (column < 0 || column >= SongFieldCount)
        return 0;
    return Fields[column].width;
}

QString GridColumnWidestValue(int column)
{
    // Every other column, including numbers outside the enum, reaches the default and gives "".
    switch (SongField(column)) {
    case SongField::Trans:
    case SongField::Tempo:
    case SongField::Vol:
    case SongField::Mel:
    case SongField::Qty:
        return QStringLiteral("-32768"); // the smallest of their 16-bit numbers
    default:
        return QString();
    }
}

// Each grid entry counts once, so a repeated name cannot stand in for a missing one. The scan
// returns as soon as the twelfth distinct entry is found, and "Transpose" matches the entry
// "TRANSPOSE AS Trans".
bool IsSongTable(const QStringList &fieldNames)
{
    std::array<bool, SongFieldCount> found{};
    int missing = SongFieldCount;
    for (const QString &name : fieldNames) {
        const QString upper = name.toUpper();
        for (int k = 0; k < SongFieldCount; ++k) {
            if (upper != firstWord(GridFields()[k]).toUpper())
                continue;
            if (!found[size_t(k)]) {
                found[size_t(k)] = true;
                if (--missing == 0)
                    return true;
            }
            break;
        }
    }
    return false;
}

// For each field, the first column whose name equals its alias or its base name, so a result with
// both "Trans" and "Transpose" maps to whichever comes first.
SongColumns resolveSongColumns(const QStringList &columnNames)
{
    SongColumns columns;
    for (int f = 0; f < SongFieldCount; ++f) {
        columns.index[size_t(f)] = -1;
        for (int c = 0; c < columnNames.size(); ++c) {
            const QString &name = columnNames[c];
            if (name.compare(QLatin1String(Fields[f].alias), Qt::CaseInsensitive) == 0 ||
                name.compare(QLatin1String(Fields[f].base), Qt::CaseInsensitive) == 0) {
                columns.index[size_t(f)] = c;
                break;
            }
        }
    }
    return columns;
}

const QList<AddedSongField> &UpgradeFields()
{
    static const QList<AddedSongField> fields = {
        {"MutedCh", "VARCHAR(35) COLLATE NOCASE"}, {"ITempo", "SMALLINT DEFAULT 0"},
        {"IVolume", "SMALLINT DEFAULT 0"},         {"MelodyCh", "SMALLINT DEFAULT 0"},
        {"Codes", "VARCHAR(50) COLLATE NOCASE"},   {"Quality", "SMALLINT DEFAULT 0"},
    };
    return fields;
}

std::optional<QString> UpgradedQuerySql(const QString &sql)
{
    // This is the first "FROM" anywhere in the text, in any case. Example: "select Name from [All
    // Songs] where Qty > 2" becomes the full select clause + " from [All Songs] where Qty > 2".
    const qsizetype from = sql.indexOf(QLatin1String("FROM"), 0, Qt::CaseInsensitive);
    if (from < 0)
        return std::nullopt;
    return BuildSelectClause() + QLatin1Char(' ') + sql.mid(from);
}

QString ShortcutKey(const QString &shortCuts, int position)
{
    // Example: ("abc", 2) gives "b", and positions 0 and 4 give "".
    if (position < 1 || position > shortCuts.size())
        return QString();
    return shortCuts.mid(position - 1, 1);
}
