/*
 * Drives LineBuilder one syllable at a time, the way the event table builder does. The fixture's
 * place() adds a lyric meta record, passes the record's text to BuildLyricLines, and stores the
 * returned text, line and column back in the same record. LyricLineState collects the lines, and a
 * FixedWidthMeasurer sets the picture width. A VirtualClock built from `now` lets countdowns be
 * checked as `now` plus milliseconds. The tests cover line breaks by pause, width, bar and the
 * song's own "<" mark, along with durations, flags, continuation marks and the syllable-cleaning
 * helpers.
 */
#include "lyrics/linebuilder/LineBuilder.h"
#include "lyrics/linebuilder/WidgetTextMeasurer.h"
#include "platform/queue/VirtualClock.h"
#include "playback/SongState.h"
#include "support/FixedWidthMeasurer.h"

#include <gtest/gtest.h>

namespace {

// A line of 0 means the builder placed the syllable on no line; the column counts from 1. The
// index is the syllable's record in song.Table.
struct Placed {
    QString text;
    int line = 0;
    int column = 0;
    qint32 index = 0;
};

// Feeds syllables to the line builder the way the event table builder does: each gets a
// lyric record holding the caller's text, which then takes the returned text.
class LineBuilderTest : public ::testing::Test {
protected:
    // The builder takes lines, song, measurer and clock by construction. They are declared before
    // builder at 622, so they are constructed first.
    LineBuilderTest() : builder(lines, song, measurer, clock)
    {
        song.Table.ClearMsgTable(100);
        builder.useSettings(settings);
    }

    // Tests call this again after changing settings between runs, so the builder always sees the
    // current values.
    void use(const LineBreakSettings &s)
    {
        settings = s;
        builder.useSettings(settings);
    }

    Placed place(const QString &text, qint32 time)
    {
        const qint32 i = song.Table.AddMsg(time, SongEvent::Meta, 5, 0, 1, 1, 0, 0);
        song.Table.at(i).Text = text;
        Placed p;
        p.index = i;
        p.text = builder.BuildLyricLines(text, i);
        p.line = builder.SyllableLine();
        p.column = builder.SyllableColumn();
        SongEvent &r = song.Table.at(i);
        // A syllable that got no line, such as a repeated line that was dropped, keeps empty text
        // in its record.
        r.Text = p.line > 0 ? p.text : QString();
        r.Line = p.line;
        r.CharPos = quint16(p.column);
        return p;
    }

    QString line(int n) const { return lines.LyricLines.value(n); }

    SongState song;
    LyricLineState lines;
    FixedWidthMeasurer measurer;
    LineBreakSettings settings;
    // SongTime countdowns are checked against this value; the clock starts at now * 1000.
    qint64 now = 50'000;
    VirtualClock clock{now * 1000};
    LineBuilder builder;
};

} // namespace

TEST_F(LineBuilderTest, SyllablesJoinIntoOneLineWithPositionsDurationsAndTheLastFlag)
{
    const Placed hel = place("Hel", 100);
    const Placed lo = place("lo ", 400);
    const Placed world = place("world", 700);

    EXPECT_EQ(lines.LyricLineCount, 1);
    EXPECT_EQ(line(1), "Hello world");
    EXPECT_EQ(hel.column, 1);
    EXPECT_EQ(lo.column, 4);
    EXPECT_EQ(world.column, 7);
    EXPECT_EQ(world.line, 1);

    const SongTable &t = song.Table;
    EXPECT_EQ(t.at(hel.index).Flag, 0);
    EXPECT_EQ(t.at(lo.index).Flag, 0);
    EXPECT_EQ(t.at(world.index).Flag, 1);
    // Record 0 holds the wait before the first syllable, 100. Each syllable's duration is the gap
    // to the next one, 400 - 100 = 300. Only world, the last syllable of the line, has Flag 1.
    EXPECT_EQ(t.at(0).Duration, 100);
    EXPECT_EQ(t.at(hel.index).Duration, 300);
    EXPECT_EQ(t.at(lo.index).Duration, 300);
    EXPECT_EQ(song.SongTime, now + 100); // the countdown to the first syllable
    EXPECT_EQ(lines.LastLyricIndex, world.index);
}

TEST_F(LineBuilderTest, ANewWordAfterMoreThanTheBreakTimeOpensALine)
{
    for (auto [gap, opens] : {std::pair{1001, true}, std::pair{1000, false}}) {
        SCOPED_TRACE(gap);
        lines.reset();
        song.Table.ClearMsgTable(10);
        place("one ", 1000);
        const Placed two = place("two", 1000 + gap);
        EXPECT_EQ(two.line, opens ? 2 : 1);
        EXPECT_EQ(two.column, opens ? 1 : 5);
    }
}

TEST_F(LineBuilderTest, ABarAtTheEndPutsTheNextSyllableAtALineStart)
{
    LineBreakSettings s;
    s.CompleteReformat = false;
    use(s);
    const Placed end = place("end|", 100);
    const Placed next = place("next", 200);
    // The trailing bar is stripped from the returned text.
    EXPECT_EQ(end.text, "end");
    EXPECT_EQ(next.line, 2);
    EXPECT_EQ(next.column, 1);
    EXPECT_EQ(line(1), "end");
    EXPECT_EQ(line(2), "next");

    // Lines formed anew: the mark is a word break.
    lines.reset();
    song.Table.ClearMsgTable(10);
    s.CompleteReformat = true;
    use(s);
    place("end|", 100);
    EXPECT_EQ(place("next", 200).line, 1);
    EXPECT_EQ(line(1), "end next");
}

TEST_F(LineBuilderTest, TheSongsOwnLineMarkOpensALineUnlessLinesAreFormedAnew)
{
    LineBreakSettings s;
    s.CompleteReformat = false;
    use(s);
    place("one", 100);
    EXPECT_EQ(place("<two", 200).line, 2);

    lines.reset();
    song.Table.ClearMsgTable(10);
    s.CompleteReformat = true;
    use(s);
    place("one", 100);
    const Placed two = place("<two", 200);
    EXPECT_EQ(two.line, 1);
    EXPECT_EQ(line(1), "one two");
    // When lines are formed anew, "<" becomes a blank. The returned text is " two", which lands at
    // column 4 right after "one".
    EXPECT_EQ(two.text, " two");
    EXPECT_EQ(two.column, 4);
}

TEST_F(LineBuilderTest, ANewWordThatDoesNotFitOpensAContinuedLine)
{
    // 10 units a character: "aaaa bb c" is 90 wide, "aaaa bbb c" 100, on a picture of 100.
    struct Case {
        bool reformat;
        QString second;
        bool opens;
    };
    // Without reformatting, even "bb" opens a line. With reformatting, "bb" fits and only "bbb"
    // opens one. Whenever a line opens, the previous line and the second syllable's record both
    // end in " _".
    for (const Case &c :
         {Case{false, "bb", true}, Case{true, "bb", false}, Case{true, "bbb", true}}) {
        SCOPED_TRACE(c.second.toStdString() + (c.reformat ? " reformat" : ""));
        lines.reset();
        song.Table.ClearMsgTable(10);
        measurer.width = 100;
        LineBreakSettings s;
        s.CompleteReformat = c.reformat;
        use(s);
        place("aaaa ", 100);
        const Placed second = place(c.second, 200);
        const Placed word = place(" c", 300);
        EXPECT_EQ(word.line, c.opens ? 2 : 1);
        if (c.opens) {
            EXPECT_EQ(line(1), "aaaa " + c.second + " _");
            EXPECT_EQ(song.Table.at(second.index).Text, c.second + " _");
            EXPECT_EQ(line(2), "c");
        }
    }
}

TEST_F(LineBuilderTest, ALineOpenedInsideALineOfTheSongsTextIsMarkedAsGoingOnWithIt)
{
    // The syllables "One", " two" and `third`, which comes `gap` ms after " two" and opens a
    // line; "<" is the song's own mark of a line start. 10 units a character.
    struct Case {
        const char *name;
        bool reformat;
        QString first, third;
        qint32 gap;
        int width;
        bool continues;
    };
    const Case cases[] = {
        {"a pause", false, "<One", " three", 1500, 1000, true},
        {"a pause at the song's mark", false, "<One", "<three", 1500, 1000, false},
        {"a word that no longer fits", false, "<One", " three", 200, 100, true},
        {"lines formed anew, a pause", true, "<One", " three", 1500, 1000, true},
        {"lines formed anew, a pause at the song's mark", true, "<One", "<three", 1500, 1000,
         false},
        {"a song that marks no line", false, "One", " three", 1500, 1000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lines.reset();
        song.Table.ClearMsgTable(10);
        measurer.width = c.width;
        LineBreakSettings s;
        s.CompleteReformat = c.reformat;
        use(s);
        const Placed first = place(c.first, 100);
        const Placed second = place(" two", 200);
        const Placed third = place(c.third, 200 + c.gap);
        ASSERT_EQ(third.line, 2);
        EXPECT_EQ(third.column, 1);
        EXPECT_EQ(song.Table.at(third.index).ContinuesSongLine, c.continues);
        EXPECT_FALSE(song.Table.at(first.index).ContinuesSongLine);
        EXPECT_FALSE(song.Table.at(second.index).ContinuesSongLine);
    }
}

TEST_F(LineBuilderTest, ContinuationMarksFollowTheSettings)
{
    measurer.width = 100;
    LineBreakSettings s;
    s.CompleteReformat = false;
    // With ContinuedLine off, no " _" mark is added to the cut line.
    s.ContinuedLine = false;
    use(s);
    place("aaaa ", 100);
    place("bbb", 200);
    place(" c", 300);
    EXPECT_EQ(line(1), "aaaa bbb");

    // For the song book, a word cut in the middle is marked "_" so that it joins up again; a cut
    // between words keeps its blank.
    s.ContinuedLine = true;
    s.ChordPrinting = true;
    const QString part = "abcdefghij";
    for (bool midWord : {false, true}) {
        lines.reset();
        song.Table.ClearMsgTable(20);
        use(s);
        const QStringList texts =
            midWord ? QStringList(6, part) << part : QStringList{"aaaa ", "bbb", " c"};
        qint32 first = 0;
        for (int k = 0; k < texts.size(); ++k) {
            const Placed p = place(texts[k], 100 + k * 10);
            if (k == texts.size() - 2)
                first = p.index;
        }
        // With these settings a mid-word cut gets "_" with no blank. A cut between words keeps its
        // blank before the mark.
        EXPECT_EQ(line(1), midWord ? part.repeated(6) + "_" : "aaaa bbb _") << midWord;
        EXPECT_EQ(song.Table.at(first).Text, midWord ? part + "_" : "bbb _") << midWord;
    }
}

TEST_F(LineBuilderTest, AWordRunningOnPastSixtyCharactersIsCutMidWord)
{
    const QString part = "abcdefghij";
    for (int k = 0; k < 6; ++k)
        place(part, 100 + k * 10);
    EXPECT_EQ(line(1).size(), 60);
    const Placed cut = place(part, 200);
    EXPECT_EQ(cut.line, 2);
    EXPECT_EQ(line(1), part.repeated(6) + " _");
    EXPECT_EQ(line(2), part);
}

TEST_F(LineBuilderTest, ASecondSyllableAtTheSameTimeMovesOneMsLater)
{
    const Placed a = place("a", 500);
    // b is moved to 501, which shortens a's duration to 1 ms.
    const Placed b = place("b", 500);
    EXPECT_EQ(song.Table.at(a.index).Time, 500);
    EXPECT_EQ(song.Table.at(b.index).Time, 501);
    EXPECT_EQ(song.Table.at(a.index).Duration, 1);
}

TEST_F(LineBuilderTest, CleanSyllableRemovesQuestionMarkPairsControlsAndJoinMarks)
{
    struct Case {
        QString in, out;
    };
    for (const Case &c : {Case{"????", ""}, Case{"a??b", "ab"},
                          Case{QString::fromLatin1("a\0b\r\nc", 6), "abc"}, Case{"???", "?"}}) {
        EXPECT_EQ(builder.CleanSyllable(c.in), c.out) << c.in.toStdString();
    }
    // A hyphen is a blank until a syllable of the song has brought its own blanks.
    EXPECT_EQ(builder.CleanSyllable("to-day"), "to day");
    EXPECT_FALSE(lines.SyllablesHaveBlanks);
    EXPECT_EQ(builder.CleanSyllable("the "), "the ");
    EXPECT_TRUE(lines.SyllablesHaveBlanks);
    EXPECT_EQ(builder.CleanSyllable("to-day_"), "today");
}

TEST_F(LineBuilderTest, TogliInterrogativiEmptiesQuestionMarksAndDropsTrailingNuls)
{
    // A text made only of "?" and blanks empties completely. A lone "?" after other text is kept,
    // and trailing NULs are dropped.
    EXPECT_EQ(builder.TogliInterrogativi("?? ?"), "");
    EXPECT_EQ(builder.TogliInterrogativi("a?"), "a?");
    EXPECT_EQ(builder.TogliInterrogativi(QString::fromLatin1("ab\0\0", 4)), "ab");
    EXPECT_EQ(builder.TogliInterrogativi(QString::fromLatin1("?\0", 2)), "");
}

TEST_F(LineBuilderTest, AWholeLineRepeatedWithinTwoSecondsReplacesThePreviousLine)
{
    song.LyricTrack = 2;
    place("<Tonight we sing", 1000);
    const Placed again = place("<Tonight we sing", 2500);
    EXPECT_EQ(again.line, 0);
    EXPECT_EQ(again.text, "");
    EXPECT_EQ(lines.LyricLineCount, 1);
    EXPECT_EQ(line(1), "Tonight we sing");

    // Later than 2 s, or another text: a line of its own.
    EXPECT_EQ(place("<Tonight we sing", 5000).line, 2);
    EXPECT_EQ(place("<And we go on", 5500).line, 3);
    EXPECT_EQ(lines.LyricLineCount, 3);
}

TEST_F(LineBuilderTest, ALaterSyllableRestartsTheCountdownWhileTheSongWaitsForIt)
{
    place("one ", 1000);
    place("two ", 1500);
    // The song already plays past "two" and waits for the next syllable.
    song.CurrentLyricIndex = song.Table.AddMsg(1600, 0x90, 60, 100, 1, 1, 0, 0);
    song.TempoPercent = -50;
    place("three", 1800);
    EXPECT_EQ(song.SongTime, now + 200 * 3 / 2);
}

TEST(WidgetTextMeasurer, MeasuresWithThePicturesWidthAndFont)
{
    // The measurer takes its width and font metrics from the widget it was given. Once the picture
    // is null, its width reads 0.
    QWidget picture;
    picture.resize(400, 50);
    QFont font = picture.font();
    font.setPointSize(30);
    picture.setFont(font);
    WidgetTextMeasurer measurer(&picture);
    EXPECT_EQ(measurer.Width(), 400);
    EXPECT_EQ(measurer.TextWidth("Hello"), picture.fontMetrics().horizontalAdvance("Hello"));
    EXPECT_GT(measurer.TextWidth("Hello world"), measurer.TextWidth("Hello"));
    measurer.setPicture(nullptr);
    EXPECT_EQ(measurer.Width(), 0);
}
