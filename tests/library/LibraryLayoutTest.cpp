/*
 * Checks computeLibraryLayout, which turns the window size and the fixed control sizes of a
 * LibraryLayoutInput into the rectangles and widths of a LibraryLayoutResult. window() builds one
 * input with every size fixed, so each test varies only the width, bookings, editing, enlargement
 * or height it is about. Expected values are written as the sums they come from.
 */
#include "library/LibraryLayout.h"

#include <gtest/gtest.h>

namespace {

LibraryLayoutInput window(int width)
{
    LibraryLayoutInput in;
    in.windowWidth = width;
    in.frameHeightPx = 4;
    in.borderHeightPx = 1; // F = (4 + 2) x 15 = 90
    in.queueWidth = 2775;
    // QRect(left, top, width, height): the grid's design rectangle starts 600 down and is 4000
    // high, and its width is left to the layout.
    in.grid = QRect(0, 600, 0, 4000);
    in.prenUp = in.prenDown = QSize(300, 300);
    in.booking = QSize(1200, 255);
    in.clearPlayList = in.salvaPlayList = QSize(330, 330);
    in.picDBWidth = 9000;
    in.printReportRight = 3000;
    in.logoWidth = 1200;
    return in;
}

} // namespace

TEST(LibraryLayout, QueueWidthFollowsTheWindowUnlessTheFrameIsMaximized)
{
    struct Case {
        int width;
        bool maximized;
        int queueWidth;
    } cases[] = {{6000, false, 1980}, {12000, false, 2775}, {6000, true, 2775}};
    for (const Case &c : cases) {
        LibraryLayoutInput in = window(c.width);
        in.frameMaximized = c.maximized;
        EXPECT_EQ(computeLibraryLayout(in).queue.width(), c.queueWidth) << c.width;
    }
}

TEST(LibraryLayout, GridMakesRoomForTheQueueOnlyWhenThereAreBookings)
{
    struct Case {
        const char *what;
        int bookings;
        bool editing;
        int gridWidth;
        bool queueVisible;
    } cases[] = {
        {"no bookings", 0, false, 12000 - 90 - 30, false},
        {"one booking", 1, false, 12000 - 2775 - 60 - 90 - 30, true},
        {"one booking while editing", 1, true, 12000 - 90 - 30, false},
    };
    // At 12000 wide with no bookings, the grid gets 12000 - 90 - 30 = 11880. A booking takes the
    // queue's 2775 plus 60 of gap, unless the grid is being edited, which hides the queue. In
    // every case the queue starts 60 right of the grid's width.
    for (const Case &c : cases) {
        LibraryLayoutInput in = window(12000);
        in.queueCount = c.bookings;
        in.gridEditing = c.editing;
        const LibraryLayoutResult out = computeLibraryLayout(in);
        EXPECT_EQ(out.grid.width(), c.gridWidth) << c.what;
        EXPECT_EQ(out.queueVisible, c.queueVisible) << c.what;
        EXPECT_EQ(out.grid.top(), 600) << c.what;
        EXPECT_EQ(out.queue.left(), c.gridWidth + 60) << c.what;
    }
}

TEST(LibraryLayout, NameColumnIsWideOnlyInAGridWiderThan10000)
{
    // Grid width = W - 120 with no bookings.
    EXPECT_EQ(computeLibraryLayout(window(10121)).nameColumnWidth, 3000);
    // The bound is strict. 10121 gives a 10001-wide grid and the wide column; 10120 gives a grid
    // of exactly 10000 and the narrow one.
    EXPECT_EQ(computeLibraryLayout(window(10120)).nameColumnWidth, 2100);
}

TEST(LibraryLayout, FolderPanelAndQueryListFillTheirSpace)
{
    LibraryLayoutInput in = window(10120); // grid 10000 wide
    LibraryLayoutResult out = computeLibraryLayout(in);
    EXPECT_EQ(out.files, out.grid);
    // The tree sits 30 in from the grid, 4250 - 90 = 4160 wide and 60 shorter than the grid. The
    // file list starts 60 right of the tree and ends 60 short of the grid's 10000.
    EXPECT_EQ(out.tree, QRect(30, 30, 4250 - 90, 4000 - 60));
    EXPECT_EQ(out.fileList.left(), 4160 + 60);
    EXPECT_EQ(out.fileList.right() + 1, 10000 - 60);
    // The query list starts 60 right of printReportRight (3000) and runs to 60 short of
    // picDBWidth: 9000 - 3060 - 60 = 5880.
    EXPECT_EQ(out.queryListLeft, 3060);
    EXPECT_FALSE(out.logoVisible);
    EXPECT_EQ(out.queryListWidth, 9000 - 3060 - 60);

    in.karaokeEnlarged = true;
    out = computeLibraryLayout(in);
    EXPECT_TRUE(out.logoVisible);
    EXPECT_EQ(out.queryListWidth, 9000 - 3060 - 1200 - 60);
    EXPECT_EQ(out.logoLeft, 3060 + out.queryListWidth);

    // No room left for the list beside the logo: the logo stays out, off the buttons.
    in.picDBWidth = 3060 + 1200 + 60;
    // picDBWidth is now 4320, so beside the logo the list would be 4320 - 3060 - 1200 - 60 = 0
    // wide. The logo is therefore hidden and the list is 1200 wide.
    out = computeLibraryLayout(in);
    EXPECT_FALSE(out.logoVisible);
    EXPECT_EQ(out.queryListWidth, 1200);
}

// The grid (top 600, 4000 high) keeps its design height in a window taller than it; a lower
// window ends it 30 above its foot, and the folder panel and the queue go with it.
TEST(LibraryLayout, GridEndsAboveTheFootOfALowWindow)
{
    struct Case {
        int windowHeight;
        int gridHeight;
    };
    // 4630 is exactly 600 + 4000 + 30, the lowest height that keeps the design height. 3000 leaves
    // 3000 - 600 - 30 = 2370, and 500 would go negative, so the grid ends at 0. A height of 0
    // keeps the design height.
    const Case cases[] = {{0, 4000}, {6000, 4000}, {4630, 4000}, {3000, 2370}, {500, 0}};
    for (const Case &c : cases) {
        LibraryLayoutInput in = window(12000);
        in.queueCount = 1;
        in.windowHeight = c.windowHeight;
        const LibraryLayoutResult out = computeLibraryLayout(in);
        SCOPED_TRACE(c.windowHeight);
        EXPECT_EQ(out.grid.height(), c.gridHeight);
        EXPECT_EQ(out.files.height(), c.gridHeight);
        EXPECT_EQ(out.queue.bottom(), out.grid.bottom());
    }
}
