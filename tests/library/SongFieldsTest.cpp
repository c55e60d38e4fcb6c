/*
 * Tests the song-field helpers: the fixed grid select clause, recognising a song table by its
 * field names, grid column widths, matching result columns to grid fields, rewriting old queries
 * and picking shortcut keys.
 */
#include "library/SongFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

TEST(SongFields, SelectClauseListsTheTwelveGridFieldsExactlyAsWritten)
{
    // The expected string is compared character for character, so the mixed case of "as Qty" and
    // "Midifile" must stay.
    EXPECT_EQ(BuildSelectClause(),
              "SELECT ID, Name, Author, TRANSPOSE AS Trans, ITempo AS Tempo, IVolume AS Vol, "
              "MelodyCh AS Mel, MutedCh AS Muted, Category, Codes, Quality as Qty, Midifile");
    EXPECT_EQ(DefaultRecordSource(), BuildSelectClause() + " FROM [All Songs];");
}

TEST(SongFields, TellsASongTableByItsFields)
{
    const QStringList twelve = {"ID",       "Name",    "Author",   "Transpose",
                                "ITempo",   "IVolume", "MelodyCh", "MutedCh",
                                "Category", "Codes",   "Quality",  "MidiFile"};
    QStringList shuffled;
    // Names alternate between upper and lower case, and the fixed seed keeps the shuffled order
    // the same on every run.
    for (const QString &f : twelve)
        shuffled << (shuffled.size() % 2 ? f.toLower() : f.toUpper());
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    QStringList withoutQuality = twelve;
    withoutQuality.removeAll("Quality");
    QStringList withTrans = twelve;
    withTrans.replace(withTrans.indexOf("Transpose"), "Trans");
    QStringList withExtras = twelve;
    withExtras << "Param"
               << "Date"
               << "Length"
               << "CRC";

    struct Case {
        const char *what;
        QStringList fields;
        bool songTable;
    } cases[] = {
        {"the twelve shuffled, other case", shuffled, true},
        {"without Quality", withoutQuality, false},
        {"Trans instead of Transpose", withTrans, false},
        {"twelve plus extra fields", withExtras, true},
        {"the same field twelve times", QStringList(12, "Name"), false},
    };
    // A song table needs all twelve names, matched without regard to case. Extra fields are
    // allowed, but one name repeated twelve times does not count.
    for (const Case &c : cases)
        EXPECT_EQ(IsSongTable(c.fields), c.songTable) << c.what;
}

TEST(SongFields, NameColumnWidensOnlyInAGridWiderThan10000Twips)
{
    // Only column 1 depends on the grid's width: 3000 when it is over 10000 twips, 2100 otherwise.
    EXPECT_EQ(GridColumnWidth(1, 10001), 3000);
    EXPECT_EQ(GridColumnWidth(1, 10000), 2100);
    EXPECT_EQ(GridColumnWidth(11, 20000), 4500); // the others keep their table width
    EXPECT_EQ(GridColumnWidth(0, 500), 540);
}

TEST(SongFields, FindsGridFieldsByAliasOrBaseNameInAnyOrder)
{
    // Columns match by alias (Mel) or base name (Transpose for Trans), without regard to case. An
    // unmatched field reports has() as false.
    SongColumns c = resolveSongColumns({"MIDIFILE", "Transpose", "Name", "Mel", "Extra"});
    EXPECT_EQ(c[SongField::Midifile], 0);
    EXPECT_EQ(c[SongField::Trans], 1);
    EXPECT_EQ(c[SongField::Name], 2);
    EXPECT_EQ(c[SongField::Mel], 3);
    EXPECT_FALSE(c.has(SongField::Author));
}

TEST(SongFields, UpgradedQueryKeepsItsFromPartInItsOwnCase)
{
    EXPECT_EQ(UpgradedQuerySql("select * from [All Songs] WHERE Author='X'"),
              BuildSelectClause() + " from [All Songs] WHERE Author='X'");
    // A statement that is not a SELECT * over the song table yields no rewrite.
    EXPECT_FALSE(UpgradedQuerySql("SELECT 1"));
}

TEST(SongFields, ShortcutKeyGivesOneCharacterOrNothingBeyondTheEnd)
{
    // The position counts from 1, so 0 and any position past the end give an empty key.
    EXPECT_EQ(ShortcutKey("ABC", 1), "A");
    EXPECT_EQ(ShortcutKey("ABC", 3), "C");
    EXPECT_EQ(ShortcutKey("ABC", 4), "");
    EXPECT_EQ(ShortcutKey("ABC", 0), "");
}
