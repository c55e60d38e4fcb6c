/*
 * Checks QuickTitleList, which lays titles out row by row into a given number of columns, shows
 * each title in upper case and finds a title by its first letter. needsRebuild and remember decide
 * whether a list built for one width and source can be reused.
 */
#include "library/QuickTitleList.h"

#include <gtest/gtest.h>

namespace {

// Keys run from 1 to n, with titles "song 1" to "song n".
std::vector<QuickTitleList::Title> manyTitles(int n)
{
    std::vector<QuickTitleList::Title> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({i, QString("song %1").arg(i)});
    return out;
}

} // namespace

TEST(QuickTitleList, ColumnsAndRows)
{
    struct Case {
        int width, titles, columns, rows;
    };
    for (const Case c :
         {Case{5760, 7, 3, 3}, Case{5760, 6, 3, 2}, Case{1000, 2, 1, 2}, Case{5760, 0, 3, 0}}) {
        QuickTitleList list;
        list.build(manyTitles(c.titles), QuickTitleList::columnsFor(c.width));
        EXPECT_EQ(list.columns(), c.columns) << c.width;
        EXPECT_EQ(list.rows(), c.rows) << c.titles;
    }
    QuickTitleList list;
    list.build(manyTitles(7), 3);
    EXPECT_EQ(list.text(0, 1), "SONG 2"); // the order runs along the rows
    EXPECT_EQ(list.key(2, 0), 7);
    // Past the last title, a cell has empty text and key 0.
    EXPECT_EQ(list.text(2, 1), "");
    EXPECT_EQ(list.key(2, 1), 0);
}

// Enough titles for the buffers to grow many times; a second build reuses them, and a moved
// list keeps every title while the one it left is empty.
TEST(QuickTitleList, ManyTitlesKeepTheirTextAndKeyAcrossGrowthRebuildAndMove)
{
    QuickTitleList list;
    list.build(manyTitles(3), 2);
    // 60000 titles in 4 columns give 15000 rows. Title i sits at row i / 4, column i % 4, so i =
    // 33333 is row 8333, column 1, showing SONG 33334.
    list.build(manyTitles(60000), 4);
    QuickTitleList moved(std::move(list));
    // The moved-from list reports no rows.
    EXPECT_EQ(list.rows(), 0);
    ASSERT_EQ(moved.rows(), 15000);
    for (int i : {0, 1, 4095, 4096, 33333, 59999}) {
        EXPECT_EQ(moved.text(i / 4, i % 4), QString("SONG %1").arg(i + 1));
        EXPECT_EQ(moved.key(i / 4, i % 4), i + 1);
    }
}

TEST(QuickTitleList, LetterSearchFindsTheFirstCellAlongTheRows)
{
    QuickTitleList list;
    list.build({{1, QString()}, {2, "abba"}, {3, "Bee"}, {4, "aha"}, {5, "ßand"}}, 3);
    // A null title shows as (Null), and ß shows as SS. Five titles in three columns leave cell (1,
    // 2) empty.
    EXPECT_EQ(list.text(0, 0), "(Null)");
    EXPECT_EQ(list.text(0, 2), "BEE");
    EXPECT_EQ(list.text(1, 1), "SSAND");
    EXPECT_EQ(list.text(1, 2), "");
    int row = -1, column = -1;
    ASSERT_TRUE(list.find(QChar('('), row, column));
    EXPECT_EQ(std::pair(row, column), std::pair(0, 0));
    ASSERT_TRUE(list.find(QChar('a'), row, column));
    // abba at (0, 1) comes before aha at (1, 0) along the rows, and letters match without regard
    // to case.
    EXPECT_EQ(std::pair(row, column), std::pair(0, 1));
    ASSERT_TRUE(list.find(QChar('A'), row, column)); // the same letter again: the same title
    EXPECT_EQ(std::pair(row, column), std::pair(0, 1));
    ASSERT_TRUE(list.find(QChar('s'), row, column)); // as shown: SSAND
    EXPECT_EQ(std::pair(row, column), std::pair(1, 1));
    row = 5;
    // A failed search leaves row and column as they were.
    EXPECT_FALSE(list.find(QChar('z'), row, column));
    EXPECT_EQ(row, 5);
}

TEST(QuickTitleList, RebuiltOnlyForAnotherWidthOrSourceOrInFolderMode)
{
    QuickTitleList list;
    const QuickTitleList::Source s{5760, "/a.zdb", "All Songs"};
    // Nothing has been remembered yet, so any source needs a build.
    EXPECT_TRUE(list.needsRebuild(s, false));
    list.remember(s);
    EXPECT_FALSE(list.needsRebuild(s, false));
    // The second argument forces a rebuild in folder mode, even for the same source.
    EXPECT_TRUE(list.needsRebuild(s, true));
    // A change of width, database or record source alone is enough to need a rebuild.
    for (const QuickTitleList::Source other : {QuickTitleList::Source{5745, "/a.zdb", "All Songs"},
                                               QuickTitleList::Source{5760, "/b.zdb", "All Songs"},
                                               QuickTitleList::Source{5760, "/a.zdb", "Rock"}})
        EXPECT_TRUE(list.needsRebuild(other, false));
}
