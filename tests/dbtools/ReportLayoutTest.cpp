/*
 * Tests how the song report lays out and draws its pages. ReportLayout::compute splits the
 * printable width into columns and rows, and FitTextToWidth wraps text to a width. ZelPrint places
 * the songs on a RecordingReportCanvas, whose list of ops the tests then inspect for texts,
 * rectangles, page breaks and aborts. ReportRig ties the printer to a fixed measure, the canvas
 * and a cancelled flag. PrintSetupFont has to run before PrintSongs. The tests cover positions in
 * millimetres, repeats, headings that cross columns and pages, colours, page ranges and stopping.
 */
#include "dbtools/report/ReportLayout.h"
#include "dbtools/report/ZelPrint.h"
#include "support/RecordingReportCanvas.h"

#include <QPointF>

#include <gtest/gtest.h>

namespace {

using Op = RecordingReportCanvas::Op;

// The report on a recording canvas with 2 mm a character and lines 4.6 mm apart.
struct ReportRig {
    FixedReportMeasure measure;
    RecordingReportCanvas canvas;
    // The printer holds this flag by reference. A page yield can set it to stop the print, and the
    // printer sets it itself when the logo fails.
    bool cancelled = false;
    // Declared after measure, canvas and cancelled, so they are built first. print keeps
    // references to all three.
    ZelPrint print{canvas, measure, cancelled};

    // A page w wide holding `rows` rows.
    void setUp(double w, int rows, ReportOptions options = {})
    {
        // A fixed date keeps the heading text the same on every run.
        options.dateText = QStringLiteral("13/12/26");
        // The height is the top margin, one heading line and `rows` lines, plus 0.01 mm so the
        // division does not land just below a whole number. For 3 rows: 22 + 18.4 + 0.01 = 40.41,
        // and (40.41 - 22) / 4.6 - 1 = 3.002, which gives 3 rows.
        print.PrintSetupFont(w, ReportLayout::TopMargin + 4.6 * (rows + 1) + 0.01, options);
    }
    void print_(const std::vector<ReportSong> &songs) { print.PrintSongs(songs); }

    // The texts drawn on page `page` below the heading.
    QStringList bodyTexts(int page) const
    {
        QStringList found;
        // Pages count from 1, and each NewPage op moves to the next. Texts above TopMargin are the
        // page heading and are skipped.
        int current = 1;
        for (const Op &op : canvas.ops) {
            if (op.kind == RecordingReportCanvas::NewPage)
                ++current;
            else if (op.kind == RecordingReportCanvas::Text && current == page &&
                     op.y >= ReportLayout::TopMargin)
                found << op.text;
        }
        return found;
    }
    const Op *textOp(const QString &text, int occurrence = 0) const
    {
        // Short-circuiting lowers occurrence only on a matching text, so occurrence 1 returns the
        // second time that text was drawn.
        for (const Op &op : canvas.ops)
            if (op.kind == RecordingReportCanvas::Text && op.text == text && occurrence-- == 0)
                return &op;
        return nullptr;
    }
};

TEST(ReportLayout, ColumnsFollowThePrintableWidth)
{
    struct Case {
        double w;
        int columns;
        double columnWidth;
        double authorWidth;
    };
    // The cases show columns of at least 66 mm and at most ten. The author part is 0.34375 of a
    // column: 198 gives 3 columns of 66 mm and 22.6875 mm; 197 gives only 2 columns; 1000 is held
    // to 10 columns.
    const Case cases[] = {{198, 3, 66, 22.6875},
                          {197, 2, 98.5, 33.859375},
                          {297, 4, 74.25, 25.5234375},
                          {1000, 10, 100, 34.375},
                          {50, 1, 50, 17.1875}};
    for (const Case &c : cases) {
        const ReportLayout layout = ReportLayout::compute(c.w, 280, 4.6);
        EXPECT_EQ(layout.columns, c.columns) << c.w;
        EXPECT_DOUBLE_EQ(layout.columnWidth, c.columnWidth) << c.w;
        EXPECT_DOUBLE_EQ(layout.authorWidth, c.authorWidth) << c.w;
    }
}

TEST(ReportLayout, SetUpTakesLineHeightFromAAAndPlacesRowsAndColumns)
{
    ReportRig rig;
    rig.print.PrintSetupFont(198, 280, {});
    const ReportLayout &layout = rig.print.layout();
    // With the fixed measure, the line height is its 4.6 mm.
    EXPECT_DOUBLE_EQ(layout.lineHeight, 4.6);
    // (280 - 22) / 4.6 - 1 = 55.09: 55 rows.
    EXPECT_EQ(layout.rows, 55);
    // Row 3 starts at 22 + 13.8 = 35.8 mm. Column 2 starts at 2 × 66 = 132 mm.
    EXPECT_DOUBLE_EQ(layout.rowTop(3), 22 + 3 * 4.6);
    EXPECT_DOUBLE_EQ(layout.columnLeft(2), 132);
    // Paper too short for a row still has one.
    EXPECT_EQ(ReportLayout::compute(198, 10, 4.6).rows, 1);
}

TEST(ReportWrapping, CutsAtBlanksThenByCharacters)
{
    FixedReportMeasure measure;
    struct Case {
        QString text;
        double width;
        QStringList lines;
    };
    // At 2 mm a character, a width of 10 mm holds 5 characters. An underscore splits like a blank.
    // A word too long for the line is cut every 5 characters, and a blank that falls at a cut
    // opens the next line (" op").
    const Case cases[] = {
        {"Supercalifragilistic", 10, {"Super", "calif", "ragil", "istic"}},
        {"Night_Sky Blue", 10, {"Night", "Sky", "Blue"}},
        {"Abcdefghijkl mn op", 10, {"Abcde", "fghij", "kl mn", " op"}},
        {"Night Sky", 20, {"Night Sky"}},
        // A character wider than the width still makes progress: one a line.
        {"abc", 1, {"a", "b", "c"}},
    };
    for (const Case &c : cases) {
        const QStringList lines = FitTextToWidth(c.text, c.width, measure);
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
        // wrappedLineCount agrees with the number of lines returned.
        EXPECT_EQ(wrappedLineCount(lines), c.lines.size());
    }
}

TEST(ReportRows, RepeatsPrintOnceUnlessAColumnChangeSeparatesThem)
{
    ReportRig rig;
    rig.setUp(198, 3);
    // " band " and "SONG" equal the first pair once case and outer blanks are ignored, so nothing
    // is printed for them. The underscore prints as a blank.
    rig.print_({{"Band", "Song"}, {" band ", "SONG"}, {"Other", "Night_Sky"}});
    EXPECT_EQ(rig.bodyTexts(1), QStringList({"Band", "Song", "Other", "Night Sky"}));

    // Band's heading and song fill column 0: the same pair opens column 1 with its heading.
    ReportRig separated;
    // Two rows are filled by Band's heading and its song, so the repeat opens column 1 and prints,
    // trimmed.
    separated.setUp(198, 2);
    separated.print_({{"Band", "Song"}, {" band ", "SONG"}});
    EXPECT_EQ(separated.bodyTexts(1), QStringList({"Band", "Song", "band", "SONG"}));
}

TEST(ReportAuthorHeadings, HeadingOnTheLastRowPutsItsNameAtTheTopOfTheNextColumn)
{
    ReportRig rig;
    rig.setUp(198, 3);
    // In 3 rows, A takes row 0 and "1" row 1, and B's heading lands on the last row. "2" moves to
    // column 1 at x 66, at the first row's top of 22 plus the 0.3 mm text offset.
    rig.print_({{"A", "1"}, {"B", "2"}});
    const Op *two = rig.textOp("2");
    ASSERT_TRUE(two);
    EXPECT_DOUBLE_EQ(two->x, 66);
    EXPECT_DOUBLE_EQ(two->y, 22.3);
    // No heading rectangle in column 1.
    for (const Op &rect : rig.canvas.of(RecordingReportCanvas::Rect))
        EXPECT_LT(rect.x, 66);
}

TEST(ReportAuthorHeadings, HeadingEndingThePageLaysTheSongOutAgainOnTheNext)
{
    ReportRig rig;
    rig.setUp(198, 3);
    // Columns: A 1 B | 2 C 3 | D 4 E -> E's heading ends page 1.
    rig.print_({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5"}});
    // E's heading fills the last row of page 1, and page 2 draws it again above its song.
    EXPECT_EQ(rig.bodyTexts(1).last(), "E");
    EXPECT_EQ(rig.bodyTexts(2), QStringList({"E", "5"}));
    EXPECT_EQ(rig.print.page(), 2);
    const Op *heading = rig.textOp("E", 1);
    ASSERT_TRUE(heading);
    // The repeated heading sits on the first row of page 2.
    EXPECT_DOUBLE_EQ(heading->y, 22.3);
    // Centred in the column: 0 + (66 - 2) / 2 - 1.
    EXPECT_DOUBLE_EQ(heading->x, 31);
}

TEST(ReportSideBySide, AuthorRightAlignedBesideTheNameAndRowGrowsByTheLarger)
{
    ReportOptions options;
    // Author order off selects the side-by-side layout.
    options.authorOrder = false;
    ReportRig rig;
    rig.setUp(198, 20, options);
    // The author wraps to 10 characters a line (22.6875 - 1 mm): three lines.
    rig.print_({{"Bob", "Song"}, {"Averyveryverylongname", "S"}, {"Next", "N"}});
    const Op *bob = rig.textOp("Bob");
    ASSERT_TRUE(bob);
    // "Bob" is 3 characters, or 6 mm, right-aligned so that it ends 1 mm short of the 22.6875 mm
    // author part. The song starts where that part ends.
    EXPECT_DOUBLE_EQ(bob->x, 22.6875 - 6 - 1);
    EXPECT_DOUBLE_EQ(rig.textOp("Song")->x, 22.6875);
    EXPECT_DOUBLE_EQ(rig.textOp("Song")->y, bob->y);
    EXPECT_TRUE(bob->font.italic);
    EXPECT_FALSE(rig.textOp("Song")->font.italic);
    // Bob's row takes one line and the long author's row three, so "Next" is on row 4: 22 + 18.4 +
    // 0.3 = 40.7.
    EXPECT_DOUBLE_EQ(rig.textOp("Next")->y, 22 + 4 * 4.6 + 0.3);
}

TEST(ReportColours, ColouredOrBlack)
{
    for (bool authorOrder : {true, false}) {
        for (bool coloured : {true, false}) {
            ReportOptions options;
            options.coloured = coloured;
            options.authorOrder = authorOrder;
            ReportRig rig;
            rig.setUp(198, 10, options);
            rig.print_({{"Band", "Song"}});
            // c is the expected colour: the given RGB when coloured, otherwise black.
            const auto c = [coloured](int r, int g, int b) {
                return coloured ? QColor(r, g, b) : QColor(Qt::black);
            };
            const Op *title = rig.textOp("ZELVIO Songs");
            ASSERT_TRUE(title);
            EXPECT_EQ(title->color, c(128, 0, 0));
            EXPECT_EQ(QPointF(title->x, title->y), QPointF(34, 0));
            EXPECT_EQ(title->font, (ReportFont{20, true, true}));
            const Op *page = rig.textOp("Page  1");
            ASSERT_TRUE(page);
            // "Page  1" is 7 characters, or 14 mm, and it ends 1 mm before the 198 mm edge.
            EXPECT_DOUBLE_EQ(page->x + 2 * 7, 198 - 1);
            EXPECT_EQ(page->color, QColor(Qt::black));
            EXPECT_EQ(rig.textOp("Band")->color, c(128, 0, 0));
            EXPECT_EQ(rig.textOp("Song")->color, c(0, 0, 255));
            const auto rects = rig.canvas.of(RecordingReportCanvas::Rect);
            // Author order draws one dotted heading rectangle. Side by side adds a second, solid
            // rectangle.
            if (authorOrder) {
                ASSERT_EQ(rects.size(), 1);
                EXPECT_EQ(rects[0].color, c(0, 128, 0));
                EXPECT_EQ(rects[0].line, ReportCanvas::Line::Dotted);
            } else {
                ASSERT_EQ(rects.size(), 2);
                EXPECT_EQ(rects[0].line, ReportCanvas::Line::Dotted);
                EXPECT_EQ(rects[1].color, c(0, 0, 128));
                EXPECT_EQ(rects[1].line, ReportCanvas::Line::Solid);
            }
        }
    }
}

// On one column of 4 rows (50 mm wide), one song a page: a heading and a 3-line name each.
std::vector<ReportSong> onePerPage(int pages)
{
    // Each name is three words of 20 letters. A 50 mm column holds 25 characters, so the name
    // wraps to one word a line: with its heading that fills 4 rows.
    std::vector<ReportSong> songs;
    for (int i = 1; i <= pages; ++i)
        songs.push_back({QStringLiteral("Author%1").arg(i),
                         QStringLiteral("%1 %1 %1").arg(QString(20, QChar('a' + i)))});
    return songs;
}

TEST(ReportRange, PagesBeforeTheRangeAreLaidOutButNotDrawn)
{
    ReportOptions options;
    // Pages 1 and 2 are laid out so that page 3 starts on the right song, but only pages 3 and 4
    // reach the yield.
    options.fromPage = 3;
    options.toPage = 4;
    ReportRig rig;
    rig.setUp(50, 4, options);
    std::vector<int> yields;
    rig.print.setPageYield([&](int page, qsizetype, qsizetype) { yields.push_back(page); });
    rig.print_(onePerPage(8));
    EXPECT_EQ(yields, std::vector<int>({3, 4}));
    // Page 3 is the first sheet: no break before it, one before page 4 and one for page 5.
    EXPECT_NE(rig.canvas.ops.first().kind, RecordingReportCanvas::NewPage);
    EXPECT_EQ(rig.canvas.of(RecordingReportCanvas::NewPage).size(), 2);
    EXPECT_EQ(rig.canvas.texts().filter("Page ").join(","), "Page  3,Page  4");
    EXPECT_EQ(rig.bodyTexts(1).first(), "Author3");
    EXPECT_EQ(rig.print.page(), 5);
}

TEST(ReportStopping, BreakDuringAPageStopsBeforeTheNextSongAndAbortsTheDocument)
{
    ReportRig rig;
    rig.setUp(50, 4);
    // Cancelling during page 2's yield stops the print before page 2's song is drawn. The document
    // is aborted exactly once.
    rig.print.setPageYield([&](int page, qsizetype, qsizetype) {
        if (page == 2)
            rig.cancelled = true;
    });
    rig.print_(onePerPage(5));
    EXPECT_EQ(rig.canvas.ops.last().kind, RecordingReportCanvas::Abort);
    EXPECT_TRUE(rig.bodyTexts(2).isEmpty());
    EXPECT_TRUE(rig.print.aborted());
    EXPECT_EQ(rig.canvas.of(RecordingReportCanvas::Abort).size(), 1);
}

TEST(ReportStopping, LogoThatCannotBeDrawnShowsThePrinterErrorAndStops)
{
    ReportRig rig;
    // When the logo cannot be drawn, the printer-error callback runs once, the cancelled flag is
    // set and no text is drawn before the abort.
    rig.canvas.logoWorks = false;
    int errors = 0;
    rig.print.setPrinterError([&] { ++errors; });
    rig.setUp(198, 10);
    rig.print_({{"A", "1"}, {"B", "2"}});
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(rig.cancelled);
    EXPECT_TRUE(rig.canvas.texts().isEmpty());
    EXPECT_EQ(rig.canvas.ops.last().kind, RecordingReportCanvas::Abort);
}

TEST(ReportLimits, LongNamesAndTallHeadingsAreBounded)
{
    // A name of 30 words, one a line, prints all 30 lines.
    ReportRig rig;
    // A 50 mm page has one column. Each 20-letter word fills a line of 25 characters, so the name
    // takes 30 lines, plus one for the author heading.
    rig.setUp(50, 40);
    QStringList words;
    for (int i = 0; i < 30; ++i)
        words << QString(20, QChar('a' + i % 26));
    rig.print_({{"A", words.join(' ')}});
    EXPECT_EQ(rig.bodyTexts(1).size(), 1 + 30);

    // A heading of 10 lines in a column of 3 rows is cut to the column, and the print ends
    // with its name on the next page.
    ReportRig tall;
    // The 10-line heading is clipped to 3 rows, 13.8 mm high, and its song moves to page 2.
    tall.setUp(50, 3);
    tall.print_({{words.mid(0, 10).join(' '), "Name"}});
    EXPECT_EQ(tall.bodyTexts(1).size(), 3);
    const auto rects = tall.canvas.of(RecordingReportCanvas::Rect);
    ASSERT_EQ(rects.size(), 1);
    EXPECT_DOUBLE_EQ(rects[0].y2 - rects[0].y, 3 * 4.6);
    EXPECT_EQ(tall.bodyTexts(2), QStringList({"Name"}));
}

} // namespace
