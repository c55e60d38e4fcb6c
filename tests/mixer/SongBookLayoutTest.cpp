/*
 * Tests the song book's event list and its page layout against a recording canvas. The
 * SongBookEvents tests add chords and lyrics and compare the list as kind, text, time and line.
 * The page tests drive PagePrimitives directly for the header, columns, wrapping and colours. The
 * layout tests fill a Book with events, run PrintChansTwo, and check which texts are drawn and
 * where. Positions are in millimetres on a 190 by 277 page unless a test sets another size; the
 * checks use 0.4 mm per point for row height and 0.2 mm per point for each character's width.
 */
#include "mixer/songbook/SongBookLayout.h"
#include "mixer/ConsolePalette.h"
#include "mixer/songbook/PagePrimitives.h"
#include "mixer/songbook/SongBookEvents.h"

#include "core/neighbours/SharedState.h"

#include "support/FakeMessageBoxes.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

QStringList texts(const SongBookEvents &events)
{
    QStringList out;
    for (int i = 1; i <= events.count(); ++i)
        out << QStringLiteral("%1%2@%3:%4")
                   .arg(events.at(i).Kind == SongBookEvent::Lyric ? "L" : "C", events.at(i).Text)
                   .arg(events.at(i).Time)
                   .arg(events.at(i).Line);
    return out;
}

// Appends lyrics ("text" at a time) and chords ("=name" at a time) in order.
struct Step {
    const char *text;
    qint32 time;
};

SongBookEvents build(std::initializer_list<Step> steps)
{
    SongBookEvents events;
    int line = 1;
    for (const Step &s : steps) {
        const QString text = QString::fromUtf8(s.text);
        if (text.startsWith('='))
            events.AddSongBookChord(s.time, text.mid(1));
        else
            events.AddSongBookLyric(text, s.time, line++, 1);
    }
    return events;
}

} // namespace

TEST(SongBookEvents, AppendRules)
{
    struct Case {
        const char *name;
        std::initializer_list<Step> steps;
        QStringList expected;
    };
    // A chord 60 ms after another joins it as C/G, while 100 ms apart both stay. A chord 120 ms
    // after a syllable moves before it and takes its time and line, while at 150 ms it stays
    // after. A chord equal to the last one is dropped, and blanks in names are removed before
    // comparing.
    const Case cases[] = {
        {"60 ms apart", {{"=C", 1000}, {"=G", 1060}}, {"CC/G@1000:0"}},
        {"100 ms apart", {{"=C", 1000}, {"=G", 1100}}, {"CC@1000:0", "CG@1100:0"}},
        {"120 ms after a syllable", {{"la", 1000}, {"=C", 1120}}, {"CC@1000:1", "Lla@1000:1"}},
        {"150 ms after a syllable", {{"la", 1000}, {"=C", 1150}}, {"Lla@1000:1", "CC@1150:1"}},
        {"same name again",
         {{"=C", 1000}, {"la", 2000}, {"=C", 3000}},
         {"CC@1000:0", "Lla@2000:1"}},
        {"joined equal to the one before", {{"=C/G", 0}, {"=C", 500}, {"=G", 550}}, {"CC/G@0:0"}},
        {"moved equal to the one before",
         {{"=Cm", 0}, {"la", 1000}, {"=C m", 1100}},
         {"CCm@0:0", "Lla@1000:1"}},
        {"blanks removed", {{"=C  m", 0}}, {"CCm@0:0"}},
    };
    for (const Case &c : cases) {
        SongBookEvents events = build(c.steps);
        EXPECT_EQ(texts(events), c.expected) << c.name;
    }
}

TEST(SongBookEvents, ResetEmptiesListAndLastChord)
{
    // reset must also forget the last chord; otherwise the C added afterwards would be dropped as
    // a repeat.
    SongBookEvents events = build({{"=C", 0}, {"la", 10}});
    events.reset();
    EXPECT_EQ(events.count(), 0);
    events.AddSongBookChord(0, "C");
    EXPECT_EQ(texts(events), QStringList{"CC@0:0"});
}

namespace {

struct Page {
    // By default the page is 190 by 277, in preview rather than printer mode, with the title "My
    // Song".
    explicit Page(SongBookOptions options = {}, bool toPrinter = false, double width = 190,
                  double height = 277)
        : canvas(width, height), pages(canvas, options, toPrinter)
    {
        canvas.font.name = "DejaVu Sans";
        pages.Title = "My Song";
    }
    RecordingCanvas canvas;
    PagePrimitives pages;
};

SongBookOptions twoColumns()
{
    SongBookOptions o;
    o.OptTwoCol = true;
    return o;
}

} // namespace

TEST(SongBookPages, HeaderPrintsNumberBannerTitleAndRule)
{
    Page p;
    // Sixty characters do not fit even at the smallest size, so the title is drawn at 8 pt,
    // whereas a short title gets 14 pt.
    p.pages.Title = QString(60, 'T'); // too long even at 8 pt
    p.pages.Prn_Intestazione();
    const auto *number = p.canvas.find("Pag. 1");
    ASSERT_TRUE(number);
    EXPECT_DOUBLE_EQ(number->y, 0);
    // The page number is right-aligned: six characters at 10 pt, 0.2 mm per point each (12 mm),
    // end exactly at the 190 mm edge.
    EXPECT_DOUBLE_EQ(number->x + 0.2 * 10 * 6, 190);
    const auto *banner = p.canvas.find("ZELVIO Song Book");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->x, 34);
    EXPECT_EQ(banner->font.size, 20);
    EXPECT_TRUE(banner->font.bold && banner->font.italic);
    EXPECT_EQ(banner->colour, ConsolePalette::colour(4));
    const auto *title = p.canvas.find(p.pages.Title);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font.size, 8);
    EXPECT_EQ(title->x, 100);
    // The header ends with a rule across the page, and the columns begin at the rule's height.
    const auto &rule = p.canvas.ops.last();
    ASSERT_EQ(rule.kind, RecordingCanvas::Line_);
    EXPECT_EQ(rule.x, 0);
    EXPECT_EQ(rule.x2, 190);
    EXPECT_GT(rule.y, title->y);
    EXPECT_DOUBLE_EQ(p.pages.ColumnTop, rule.y);
    EXPECT_TRUE(p.pages.NewLineOwed && p.pages.AtLineStart);

    Page shortTitle;
    shortTitle.pages.Prn_Intestazione();
    EXPECT_EQ(shortTitle.canvas.find("My Song")->font.size, 14);
}

TEST(SongBookPages, LeftColumnBreaksThenPrinterPageOrPreviewStops)
{
    for (bool toPrinter : {true, false}) {
        // Two columns on a page 100 mm high, run once to a printer and once as a preview.
        Page p(twoColumns(), toPrinter, 190, 100);
        p.pages.Prn_Intestazione();
        // One row at 12 pt is 0.4 × 12 = 4.8 mm.
        const double line = 0.4 * 12;
        int rows = 0;
        while (p.pages.CurrentColumn == 1) {
            const double y = p.canvas.CurrentY;
            p.pages.Prn_NewLine();
            ++rows;
            if (p.pages.CurrentColumn == 2) {
                // The column breaks only when two more rows would reach past 3 mm above the bottom
                // edge.
                EXPECT_GT(y + 2 * line, 100 - 3);
            }
        }
        // The separator runs at x 95, half of 190, from the column top down to 96 mm. The cursor
        // then moves to x 97 at the column top.
        const auto &separator = p.canvas.ops.last();
        ASSERT_EQ(separator.kind, RecordingCanvas::Line_);
        EXPECT_EQ(separator.x, 95);
        EXPECT_EQ(separator.y, p.pages.ColumnTop);
        EXPECT_EQ(separator.y2, 96);
        EXPECT_EQ(p.canvas.CurrentX, 97);
        EXPECT_EQ(p.canvas.CurrentY, p.pages.ColumnTop);

        // The same number of rows plus two more overflows the right column as well. A printer then
        // starts page 2 with its header, while a preview stops with PageFull set and draws nothing
        // more.
        for (int i = 0; i < rows + 2; ++i)
            p.pages.Prn_NewLine();
        if (toPrinter) {
            EXPECT_TRUE(p.canvas.find("Pag. 2"));
            EXPECT_FALSE(p.pages.PageFull);
        } else {
            EXPECT_TRUE(p.pages.PageFull);
            const auto before = p.canvas.ops.size();
            p.pages.Prn_PrintLyr("more");
            p.pages.Prn_PrintChord("C");
            p.pages.Prn_PrintStrum("[..]");
            EXPECT_EQ(p.canvas.ops.size(), before);
        }
    }
}

TEST(SongBookPages, LongLyricAndStrumRowsWrap)
{
    Page p;
    p.pages.Prn_Intestazione();
    p.canvas.CurrentX = 170;
    const double y = p.canvas.CurrentY;
    // Starting at 170 mm, the row runs out of room at 2.4 mm per character. A " _" ends the row,
    // and "words" goes on at x 0 two rows (2 × 4.8 mm) lower; the leading blanks are not drawn on
    // the new row.
    p.pages.Prn_PrintLyr("   words"); // 2.4 mm a character at 12 pt
    const auto ops = p.canvas.texts();
    EXPECT_EQ(ops[ops.size() - 2].text, " _");
    EXPECT_EQ(ops.last().text, "words");
    EXPECT_EQ(ops.last().x, 0);
    EXPECT_DOUBLE_EQ(ops.last().y, y + 2 * 0.4 * 12);

    p.pages.StrumMode = true;
    p.pages.StrumX = 12;
    p.canvas.CurrentX = 180;
    // In strum mode a chord that does not fit wraps back to StrumX rather than to 0.
    p.pages.Prn_PrintChord("Am7  ");
    EXPECT_EQ(p.canvas.texts().last().x, 12);
}

TEST(SongBookPages, ChordAndStrumColours)
{
    struct Case {
        bool toPrinter;
        bool colour;
        int chord;
        int strum;
    };
    for (const Case &c :
         {Case{false, false, 4, 2}, Case{true, true, 4, 2}, Case{true, false, 0, 0}}) {
        SongBookOptions o;
        o.OptColor = c.colour;
        Page p(o, c.toPrinter);
        p.pages.Prn_PrintChord("C");
        p.pages.Prn_PrintStrum("[..]");
        EXPECT_EQ(p.canvas.find("C")->colour, ConsolePalette::colour(c.chord));
        EXPECT_EQ(p.canvas.find("[..]")->colour, ConsolePalette::colour(c.strum));
        EXPECT_EQ(p.canvas.colour, QColor(Qt::black));
    }
}

TEST(SongBookPages, LogoFailureSkipsHeaderAndFlagsPrinter)
{
    FakeMessageBoxes boxes;
    sharedState().dbtools.PrintCancelled = false;
    Page p;
    // With the logo failing, the header draws no text and flags PrintCancelled, which is cleared
    // afterwards so later tests start with it off.
    p.canvas.failLogo = true;
    p.pages.Prn_Intestazione();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Printer error !!");
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_TRUE(sharedState().dbtools.PrintCancelled);
    EXPECT_TRUE(p.canvas.texts().isEmpty());
    sharedState().dbtools.PrintCancelled = false;

    // The layout goes on below the missing header.
    SongBookEvents events;
    events.AddSongBookLyric("la", 0, 1, 1);
    SongBookLayout(p.pages, events, 0, "DejaVu Sans").PrintChansTwo();
    EXPECT_TRUE(p.canvas.find("la"));
}

namespace {

struct Book {
    // chordTime is the time before which OptSkipTitle drops lyrics, as
    // SkipTitleDropsLyricsBeforeTheMelody shows.
    explicit Book(SongBookOptions options = {}, qint32 chordTime = 0)
        : page(options), layout(page.pages, events, chordTime, "DejaVu Sans")
    {
    }
    void lyric(const QString &text, qint32 time, int line, int position,
               bool continuesSongLine = false)
    {
        events.AddSongBookLyric(text, time, line, position, continuesSongLine);
    }
    // Adds the name as a lyric to get a new last entry, then overwrites that entry with an event
    // holding only the text, time and line. The kind is left as a default SongBookEvent's, and
    // AddSongBookChord's joining and dropping rules are bypassed.
    void chord(const QString &name, qint32 time, int line = 0)
    {
        SongBookEvent e;
        e.Text = name;
        e.Time = time;
        e.Line = line;
        events.AddSongBookLyric(name, time, line, 0);
        events.at(events.count()) = e;
    }
    void run() { layout.PrintChansTwo(); }
    QStringList drawn() const
    {
        QStringList out;
        const auto ops = page.canvas.texts();
        for (const auto &op : ops)
            if (!op.text.startsWith("Pag.") && op.text != "ZELVIO Song Book" &&
                op.text != "My Song")
                out << op.text;
        return out;
    }

    SongBookEvents events;
    Page page;
    SongBookLayout layout;
};

} // namespace

TEST(SongBookLayout, SongWithoutLyricsIsOneStrumRow)
{
    Book b;
    // Thirty alternating chords with no lyric form one strum row after a single "[..]" marker.
    // That row wraps back to StrumX, and each chord is drawn with two trailing blanks.
    for (int i = 0; i < 30; ++i)
        b.chord(i % 2 ? "G7" : "C", i * 1000);
    b.run();
    const QStringList drawn = b.drawn();
    EXPECT_EQ(drawn.count("[..]"), 1);
    EXPECT_EQ(drawn[1], "C  ");
    EXPECT_EQ(drawn[2], "G7  ");
    const double strumX = b.page.pages.StrumX;
    const auto ops = b.page.canvas.texts();
    double firstY = b.page.canvas.find("[..]")->y;
    bool wrapped = false;
    for (const auto &op : ops)
        if (op.text == "C  " && op.y > firstY + 1) {
            EXPECT_DOUBLE_EQ(op.x, strumX);
            wrapped = true;
        }
    EXPECT_TRUE(wrapped);
}

TEST(SongBookLayout, ChordsGoOverTheirSyllable)
{
    Book b;
    b.lyric("Hel", 0, 1, 1);
    // D at 400 is followed by C at 500 before the next syllable, so only C is printed. It sits
    // over "l", raised by 0.83 of a 9 pt row.
    b.chord("D", 400, 1);
    b.chord("C", 500, 1);
    b.lyric("l", 600, 1, 4);
    // "x" follows "l" by one character, too little room for G, so G is printed right after C as
    // "/G", offset by the width of one 9 pt character.
    b.chord("G", 700, 1);
    b.lyric("x", 800, 1, 5); // 2.4 mm after "l": G moves onto C's end with "/"
    b.chord("A7", 900, 1);
    b.lyric(QString(60, 'w'), 1000, 1, 8); // pushes the chord past the edge
    b.run();
    const auto *lo = b.page.canvas.find("l");
    const auto *c = b.page.canvas.find("C");
    ASSERT_TRUE(lo && c);
    EXPECT_FALSE(b.page.canvas.find("D"));
    EXPECT_DOUBLE_EQ(c->x, lo->x);
    EXPECT_DOUBLE_EQ(c->y, lo->y - 0.83 * 0.4 * 9);
    const auto *g = b.page.canvas.find("/G");
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->x, c->x + 0.2 * 9 * 1);
    EXPECT_FALSE(b.page.canvas.find("A7"));
    EXPECT_FALSE(b.drawn().contains("[..]"));
}

TEST(SongBookLayout, ChordRowOnlyForLinesWithChords)
{
    Book b;
    b.lyric("one", 0, 1, 1);
    b.lyric("two", 1000, 2, 1);
    b.chord("C", 1900, 2);
    b.lyric("three", 2000, 3, 1);
    b.lyric("end", 3000, 4, 1);
    // The scan stops before the last entry, so the last two lines always get a chord row.
    b.lyric("last", 4000, 5, 1);
    b.lyric("more", 5000, 6, 1);
    b.run();
    // Only the gap before "three" is two rows, because the chord C at 1900 gives that line a chord
    // row above it.
    const double line = 0.4 * 12;
    const auto y = [&](const char *t) { return b.page.canvas.find(t)->y; };
    EXPECT_DOUBLE_EQ(y("two") - y("one"), line);
    EXPECT_DOUBLE_EQ(y("three") - y("two"), 2 * line);
    EXPECT_DOUBLE_EQ(y("end") - y("three"), line);
}

TEST(SongBookLayout, LowerCaseCapitalisesAfterPauseOrFullStop)
{
    SongBookOptions o;
    o.OptLowcase = true;
    Book b(o);
    b.lyric("HELLO ", 0, 1, 1);
    b.lyric("WORLD.", 500, 1, 7);
    // "AND " follows a full stop. "SO " at 4900 comes 3900 ms after "AND " and counts as after a
    // pause. "ON" 100 ms later stays lower case, and "AGAIN" follows a 3000 ms pause.
    b.lyric("AND ", 1000, 2, 1);  // after "."
    b.lyric("SO ", 4900, 2, 5);   // a pause inside the line
    b.lyric("ON", 5000, 3, 1);    // no pause, no "."
    b.lyric("AGAIN", 8000, 4, 1); // after a pause of 3000 ms
    b.run();
    EXPECT_EQ(b.drawn(), (QStringList{"Hello ", "world.", "And ", "so ", "on", "Again"}));
}

TEST(SongBookLayout, SkipTitleDropsLyricsBeforeTheMelody)
{
    SongBookOptions o;
    o.OptSkipTitle = true;
    // With chordTime 2000 the lyrics before 2000 are dropped, and the first one kept starts the
    // row at x 0 although its position is 12.
    Book b(o, 2000);
    b.lyric("Title ", 0, 1, 1);
    b.lyric("by me", 500, 1, 7);
    b.lyric("sung", 2500, 1, 12); // not a line start, yet it starts the row
    b.lyric("next", 3000, 2, 1);
    b.run();
    EXPECT_EQ(b.drawn(), (QStringList{"sung", "next"}));
    EXPECT_EQ(b.page.canvas.find("sung")->x, 0);
    EXPECT_GT(b.page.canvas.find("sung")->y, b.page.pages.ColumnTop);
}

TEST(SongBookLayout, CutWordJoinsTheNextLineOnce)
{
    Book b;
    // The "_" is stripped from the stored text, and the next line's first syllable is drawn on the
    // same row with its stored position changed from 1 to 2. A second run must draw exactly the
    // same, so the join is applied only once.
    b.lyric("won_", 0, 1, 1);
    b.lyric("der", 500, 2, 1);
    b.lyric("ful", 900, 2, 4);
    b.run();
    EXPECT_EQ(b.events.at(1).Text, "won");
    EXPECT_EQ(b.events.at(2).Position, 2);
    EXPECT_DOUBLE_EQ(b.page.canvas.find("der")->y, b.page.canvas.find("won")->y);
    const auto first = b.page.canvas.ops;
    b.page.canvas.ops.clear();
    // Clears the recording and the cursor so the second run can be compared from the same starting
    // point.
    b.page.canvas.CurrentX = b.page.canvas.CurrentY = 0;
    b.run();
    ASSERT_EQ(b.page.canvas.ops.size(), first.size());
    for (int i = 0; i < first.size(); ++i) {
        EXPECT_EQ(b.page.canvas.ops[i].text, first[i].text);
        EXPECT_DOUBLE_EQ(b.page.canvas.ops[i].y, first[i].y);
    }
}

TEST(SongBookLayout, ACutLineJoinsTheNextWhenTheyFitARowAndWordsStayWhole)
{
    // Each line as its syllables; a row holds 77 characters. "_" ends a line the builder cut.
    struct Case {
        const char *name;
        QList<QStringList> lines;
        QStringList rows;
    };
    // Fourteen five-character words fill 70 of the 77 characters a row holds.
    const QStringList fourteenWords(14, "word ");
    // A cut line joins the next when both fit in 77 characters; otherwise each keeps its row and
    // the mark is dropped. A word cut inside that no longer fits moves whole to the next row,
    // leaving "_" behind. A word wider than a row is broken with " _". The last four cases split
    // words only at blanks in the text, not at syllable boundaries.
    const Case cases[] = {
        {"cut between words, both fit",
         {{"Ring ", "the ", "bell ", "and _"}, {"let ", "it ", "ring"}},
         {"Ring the bell and let it ring"}},
        {"cut between words, too wide together",
         {fourteenWords + QStringList{"and _"}, {"let ", "it ", "ring ", "all ", "night"}},
         {fourteenWords.join("") + "and", "let it ring all night"}},
        {"cut between words, the mark a syllable of its own",
         {fourteenWords + QStringList{"and ", "_"}, {"let ", "it ", "ring ", "all ", "night"}},
         {fourteenWords.join("") + "and ", "let it ring all night"}},
        {"cut inside a word that no longer fits the row",
         {fourteenWords + QStringList{"won", "der_"}, {"ful ", "light"}},
         {fourteenWords.join("") + "_", "wonderful light"}},
        {"a word wider than a row",
         {{QString(40, 'x'), QString(40, 'y')}},
         {QString(40, 'x') + " _", QString(40, 'y')}},
        // A word ends at a blank of the text, wherever the syllables part it.
        {"a syllable ends one word and starts the next",
         {QStringList(11, "word ") +
          QStringList{"Hal", "le", "lu", "jah, Hal", "le", "lu", "jah!"}},
         {QStringList(11, "word ").join("") + "Hallelujah, _", "Hallelujah!"}},
        {"a syllable holds whole words between two parts of words",
         {QStringList(13, "word ") + QStringList{"for e", "ver and e", "ver."}},
         {QStringList(13, "word ").join("") + "for ever and _", "ever."}},
        {"blanks after a syllable run into the margin",
         {QStringList(12, "word ") +
          QStringList{"Hal", "le", "lu", "jah, ", "A", "men, ", "a", "men."}},
         {QStringList(12, "word ").join("") + "Hallelujah, Amen, _", "amen."}},
        {"a line cut in a word goes on in a syllable that ends it and starts the next",
         {QStringList(11, "word ") + QStringList{"Hal", "le_"},
          {"lu", "jah, Hal", "le", "lu", "jah!"}},
         {QStringList(11, "word ").join("") + "Hallelujah, _", "Hallelujah!"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Book b;
        qint32 time = 0;
        for (int line = 1; line <= c.lines.size(); ++line) {
            int position = 1;
            for (const QString &syllable : c.lines[line - 1]) {
                // Syllables come 250 ms apart, and each position advances by the syllable's
                // length, so the syllables abut in the text.
                b.lyric(syllable, time += 250, line, position);
                position += int(syllable.size());
            }
        }
        // The preview and then the print: both runs set the same rows.
        for (int run = 0; run < 2; ++run) {
            b.page.canvas.ops.clear();
            b.page.canvas.CurrentX = b.page.canvas.CurrentY = 0;
            b.run();
            QStringList rows;
            double y = -1;
            for (const auto &op : b.page.canvas.texts()) {
                if (op.text.startsWith("Pag.") || op.text == "ZELVIO Song Book" ||
                    op.text == "My Song")
                    continue;
                // A new y starts a new row; texts drawn at the same y are joined into one row
                // string.
                if (op.y != y)
                    rows << QString();
                y = op.y;
                rows.last() += op.text;
            }
            EXPECT_EQ(rows.join('\n').toStdString(), c.rows.join('\n').toStdString()) << run;
        }
    }
}

TEST(SongBookLayout, AChordWhereTheSingingGoesOnWaitsForItsSyllable)
{
    // Entries in order: a lyric is {text, line, position}, a chord {"=name"}; each comes
    // `after` ms after the entry before it. A row holds 77 characters. The chord `over` is
    // printed over the start of the syllable `under` (the `nth` one of that text, from 0),
    // which starts a row of its own when `underOpensRow` is set.
    struct Entry {
        QString text;
        int line = 0, position = 0;
        qint32 after = 250;
    };
    struct Case {
        const char *name;
        QList<Entry> entries;
        const char *over, *under;
        int nth;
        int strumRows;
        bool underOpensRow = false;
    };
    // Fourteen words fill positions 1 to 70, so the entries from position 71 on reach the end of
    // the row.
    QList<Entry> filler;
    for (int k = 0; k < 14; ++k)
        filler.append({"word ", 1, 1 + 5 * k});
    QList<Entry> cutInWord = filler, cutBetweenWords = filler;
    cutInWord << Entry{"Hal", 1, 71} << Entry{"le_", 1, 74} << Entry{"=G"} << Entry{"=Am"}
              << Entry{"lu", 2, 1} << Entry{"jah!", 2, 3};
    cutBetweenWords << Entry{"and _", 1, 71} << Entry{"=G"} << Entry{"=Am"} << Entry{"let", 2, 1}
                    << Entry{" it", 2, 4};
    QList<Entry> wrapsInPiece;
    for (int k = 0; k < 11; ++k)
        wrapsInPiece.append({"word ", 1, 1 + 5 * k});
    wrapsInPiece << Entry{"Hal", 1, 56} << Entry{"le", 1, 59} << Entry{"lu", 1, 61} << Entry{"=F"}
                 << Entry{"jah, Hal", 1, 63} << Entry{"le", 1, 71} << Entry{"lu", 1, 73}
                 << Entry{"jah!", 1, 75};
    // Two lines, two chords between them; the second line's first syllable comes `gap` ms
    // after the first line's last.
    const auto twoLines = [](qint32 gap) {
        // The two chords take 250 ms each, so subtracting 500 puts the second line's "Hal" exactly
        // `gap` ms after "jah!".
        return QList<Entry>{{"Hal", 1, 1},
                            {"le", 1, 4},
                            {"lu", 1, 6},
                            {"jah!", 1, 8},
                            {"=G"},
                            {"=Am"},
                            {"Hal", 2, 1, gap - 500},
                            {"le", 2, 4}};
    };
    // The rest threshold lies between 2850 and 2851 ms: only the 2851 ms gap adds a strum row.
    const Case cases[] = {
        {"a line cut inside a word", cutInWord, "Am", "lu", 0, 0},
        {"a line cut between words that keeps its row", cutBetweenWords, "Am", "let", 0, 0},
        {"a syllable whose second word goes on the next row", wrapsInPiece, "F", "jah,", 0, 0},
        // The chords fall between two words that the lyrics number as two lines: the next
        // line starts its own row, with no strum row before it unless the singing rests.
        {"the next line sung on", twoLines(750), "Am", "Hal", 1, 0, true},
        {"the next line after a breath", twoLines(2850), "Am", "Hal", 1, 0, true},
        {"the next line after a rest", twoLines(2851), "Am", "Hal", 1, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Book b;
        qint32 time = 0;
        int line = 0;
        for (const Entry &e : c.entries) {
            time += e.after;
            if (e.text.startsWith('='))
                b.chord(e.text.mid(1), time, line);
            else
                b.lyric(e.text, time, line = e.line, e.position);
        }
        b.run();
        EXPECT_EQ(b.drawn().count("[..]"), c.strumRows) << b.drawn().join('|').toStdString();
        const auto *chord = b.page.canvas.find(c.over);
        // Takes the nth match of the text, counting from 0, so nth 1 picks the second line's
        // "Hal".
        const auto *syllable = b.page.canvas.find(c.under, c.nth);
        ASSERT_TRUE(chord && syllable) << b.drawn().join('|').toStdString();
        EXPECT_DOUBLE_EQ(chord->x, syllable->x);
        // The chord's left edge matches the syllable's, and it sits 0.83 of a 9 pt row above it.
        EXPECT_DOUBLE_EQ(chord->y, syllable->y - 0.83 * 0.4 * 9);
        if (c.underOpensRow) {
            EXPECT_DOUBLE_EQ(syllable->x, 0);
        }
    }
}

TEST(SongBookLayout, APauseTheAccompanimentFillsAloneOpensAStrumRowHoweverShort)
{
    // Two lines whose syllables come 250 ms apart; after the first line's last one, the chords
    // `between` ({name, ms after the entry before}), then the next line `gap` ms after that
    // syllable. Each case's pause is shorter than a rest of 2850 ms.
    struct Case {
        const char *name;
        QList<std::pair<QString, qint32>> between;
        qint32 gap;
        QStringList strummed; // the strum row's chords, none for no row
        const char *over;     // the chord over the next line's first syllable
        // The next line goes on with the first one's line of the song's text: the line
        // builder broke it at the pause.
        bool insideSongLine = false;
    };
    // Every gap stays under the 2850 ms rest, so any strum row here comes from the chords that
    // fill the pause, not from the pause's length.
    const Case cases[] = {
        // A quick song's interlude: chords heard after the singing would have gone on.
        {"an interlude", {{"G", 700}, {"Em", 900}, {"Am", 900}}, 2700, {"G  ", "Em  "}, "Am"},
        // A chord under the last syllable, then the two the next line starts on, heard with
        // its first syllable and moved before it.
        {"a passing chord", {{"G", 200}, {"A", 2300}, {"A7", 0}}, 2500, {}, "A7"},
        // A syllable held while two chords change: inside a line of the song's text both wait
        // for the next syllable, which gets the second; where the song's line ends, the first
        // goes on a strum row.
        {"two chords between lines", {{"G", 700}, {"Em", 700}}, 2000, {"G  "}, "Em"},
        {"two chords under a held syllable", {{"G", 700}, {"Em", 700}}, 2000, {}, "Em", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Book b;
        qint32 time = 0;
        for (const auto &[syllable, position] :
             {std::pair{"Hal", 1}, {"le", 4}, {"lu", 6}, {"jah!", 8}})
            b.lyric(syllable, time += 250, 1, position);
        const qint32 last = time;
        for (const auto &[name, after] : c.between)
            b.chord(name, time += after, 1);
        // Only the second line's first syllable carries insideSongLine. Its two syllables come
        // `gap` and `gap` + 250 ms after the first line's last.
        b.lyric("Hal", last + c.gap, 2, 1, c.insideSongLine);
        b.lyric("le", last + c.gap + 250, 2, 4);
        b.run();
        const QStringList drawn = b.drawn();
        SCOPED_TRACE(drawn.join('|').toStdString());
        // A strum row's chords follow its marker, each with two blanks after it.
        const qsizetype strum = drawn.indexOf("[..]");
        QStringList strummed;
        // Collects the texts after the "[..]" marker for as long as they end in two blanks, which
        // is how strummed chords are drawn. With no marker the list stays empty.
        for (qsizetype k = strum + 1; strum >= 0 && k < drawn.size() && drawn[k].endsWith("  ");
             ++k)
            strummed << drawn[k];
        EXPECT_EQ(strummed.join('|').toStdString(), c.strummed.join('|').toStdString());
        const auto *chord = b.page.canvas.find(c.over);
        const auto *syllable = b.page.canvas.find("Hal", 1);
        ASSERT_TRUE(chord && syllable);
        EXPECT_DOUBLE_EQ(chord->x, syllable->x);
        // Here only the chord's being above the syllable is checked, not its exact height.
        EXPECT_LT(chord->y, syllable->y);
    }
}
