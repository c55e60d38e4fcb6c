/*
 * Tests LyricPrinter's row painting and chord labels, and the table searches of LyricSearches,
 * against a RecordingLyricsDisplay holding twelve text lines. FakeChords serves a chord list
 * numbered from 1 and translates a chord text by dropping its first character. syllable() and
 * note() build lyric meta records and note-on records for setRecords, while
 * RelocateShowsTheLineOfTheNextSyllable fills the table by hand after a placeholder at index 0.
 */
#include "playback/SongState.h"
#include "playback/lyricprint/LyricPrinter.h"
#include "playback/lyricprint/SongChordSource.h"
#include "playback/songtable/LyricSearches.h"

#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "platform/queue/VirtualClock.h"
#include "playback/RecordingLyricsDisplay.h"
#include "support/SongRecords.h"

#include <gtest/gtest.h>

namespace {

class FakeChords : public SongChordSource {
public:
    int SongChordCount() const override { return int(chords.size()); }
    // Chord numbers start at 1; a number past the list gives an empty string.
    QString TranslatedSongChord(int n) const override { return chords.value(n - 1); }
    QString TranslateChordText(const QString &text) const override { return text.mid(1); }
    QStringList chords;
};

SongRecord syllable(qint32 time, int line, int pos, const QString &text)
{
    // Meta type 5, with the line number and the 1-based character position where the syllable
    // starts in that line.
    return {time, 0xFF, 5, 0, text, line, pos};
}
SongRecord note(qint32 time, int channel = 0, int velocity = 90)
{
    return {time, 0x90 + channel, 60, velocity};
}

struct PrintFixture : ::testing::Test {
    // The printer keeps references to the members declared above it, so it must stay declared
    // last.
    PrintFixture() : printer(display, song, settings, chords, clock)
    {
        settings.display.karaokeVertical = false;
        settings.display.MetaSyllables = false;
        for (int n = 1; n <= 12; ++n)
            display.lines << QString("line %1").arg(n);
        song.LyricTrack = 0;
    }
    Settings settings;
    SongState song;
    RecordingLyricsDisplay display;
    FakeChords chords;
    VirtualClock clock;
    LyricPrinter printer;
};

TEST_F(PrintFixture, LineStartsMoveAndRefillTheRows)
{
    display.karaokeRows = 4;
    printer.CurrentLyricLine = 4;
    printer.PrintLyric(1, 1, "li");
    EXPECT_EQ(printer.CurrentLyricLine, 1);
    EXPECT_EQ(display.store.LyricRows[1], "line 1");
    EXPECT_EQ(display.store.LyricRows[4], "line 4");
    printer.PrintLyric(2, 1, "li");
    EXPECT_EQ(printer.CurrentLyricLine, 2);
    EXPECT_EQ(display.store.LyricRows[2], "line 2");
    EXPECT_EQ(display.store.LyricRows[1], "line 5");
    // A syllable inside its line paints up to its end and moves no row.
    printer.PrintLyric(2, 4, "e 2");
    EXPECT_EQ(display.sung.last(), (RecordingLyricsDisplay::Sung{2, 4, 3}));
    EXPECT_EQ(printer.CurrentLyricLine, 2);

    // Vertical layout: the line sung is always row 1.
    settings.display.karaokeVertical = true;
    display.karaokeRows = 3;
    printer.PrintLyric(10, 1, "li");
    EXPECT_EQ(display.shownRows(3), QStringList({"line 10", "line 11", "line 12"}));

    // A blank line is passed over.
    display.lines[5] = "  ";
    printer.InitLyrica(2, 6);
    EXPECT_EQ(display.store.LyricRows[2], "line 7");
    // Past the last line the row stays empty.
    printer.InitLyrica(2, 13);
    EXPECT_EQ(display.store.LyricRows[2], "");
}

TEST_F(PrintFixture, StartLyricFillsOnlyEmptyRowsAndChordLabels)
{
    display.store.LyricRows[1] = "kept 1";
    display.store.LyricRows[2] = "kept 2";
    // Rows 1 and 2 already hold text, so only row 3 takes its line.
    EXPECT_EQ(printer.StartLyric(1), 4);
    EXPECT_EQ(display.shownRows(3), QStringList({"kept 1", "kept 2", "line 3"}));

    // Chords are numbered 1 to 5: StartLyricA labels the first two, and after chord 4 (F) the
    // second label shows chord 5.
    chords.chords = {"C", "G", "Am", "F", "E7"};
    printer.StartLyricA();
    EXPECT_EQ(display.accordo.value(0), "C");
    EXPECT_EQ(display.accordo.value(1), "G");
    printer.PrintLyricA(4, 1, "F");
    EXPECT_EQ(display.accordo.value(1), "E7");
    printer.PrintLyricA(5, 1, "E7");
    EXPECT_EQ(display.accordo.value(0), "E7");
    EXPECT_EQ(display.accordo.value(1), "E7"); // the last chord leaves the next one as it was
}

TEST_F(PrintFixture, SearchesOfTheTable)
{
    // With ' ' the search returns note times, passing the syllable at 100 and the row mark at 300;
    // from the last record, 4, nothing is found.
    setRecords(song.Table, {syllable(100, 1, 1, "a"), note(200), {300, 0xFF, 10, 8}, note(400)});
    EXPECT_EQ(FindNextEventTime(song.Table, 0, 'L', 0), -1);
    EXPECT_EQ(FindNextEventTime(song.Table, 0, ' ', 0), 200);
    EXPECT_EQ(FindNextEventTime(song.Table, 2, 'S', 0), -1);
    EXPECT_EQ(FindNextEventTime(song.Table, 2, ' ', 0), 400);
    EXPECT_EQ(FindNextEventTime(song.Table, 4, ' ', 0), -1);

    setRecords(song.Table, {note(0),
                            {500, 0xFF, 10, 4, "Box one", 7},
                            {600, 0xFF, 10, 5, "row two"},
                            {700, 0xFF, 10, 8},
                            {800, 0xFF, 10, 8},
                            {900, 0xFF, 10, 8},
                            {950, 0xFF, 10, 8},
                            {990, 0xFF, 10, 8}});
    LyricRowStore rows;
    rows.WordBoxRows[1] = "untouched";
    // At 100 ms no box has started and the rows stay; at 650 ms the box at 500 is loaded with both
    // rows and its Line value, 7, is returned.
    EXPECT_EQ(LoadWordBoxRows(song.Table, 100, rows), 0);
    EXPECT_EQ(rows.WordBoxRows[1], "untouched");
    EXPECT_EQ(LoadWordBoxRows(song.Table, 650, rows), 7);
    EXPECT_EQ(rows.WordBoxRows[1], "Box one");
    EXPECT_EQ(rows.WordBoxRows[2], "row two");
    EXPECT_EQ(rows.WordBoxRow, 1);
    LoadWordBoxRows(song.Table, 1000, rows);
    EXPECT_EQ(rows.WordBoxRow, 5); // five row marks never point past the fourth row
    // Index 2 is the box record; after it there is none, which gives 0.
    EXPECT_EQ(FindNextWordBox(song.Table, 0), 2);
    EXPECT_EQ(FindNextWordBox(song.Table, 2), 0);
}

TEST_F(PrintFixture, RelocateShowsTheLineOfTheNextSyllable)
{
    // Lines of 4 syllables 500 ms apart from 2 s, line n's syllables at 2000 + (n-1) * 2000.
    SongTable &table = song.Table;
    // Slot 0 stays a placeholder, so the 24 syllables take indices 1 to 24.
    table.MsgTable.assign(1, SongEvent{});
    for (int line = 1; line <= 6; ++line)
        for (int s = 0; s < 4; ++s) {
            SongEvent e;
            e.Time = 2000 + (line - 1) * 2000 + s * 500;
            e.Status = 0xFF;
            e.Data1 = 5;
            e.Line = line;
            e.CharPos = quint16(1 + s * 2);
            e.Text = "la";
            table.MsgTable.push_back(e);
        }
    table.MsgCount = qint32(table.MsgTable.size()) - 1;
    display.lines = {"la la la la", "lb lb lb lb", "lc", "ld", "le", "lf"};

    // At a line's first syllable: that line in the last row, nothing sung.
    printer.RelocateLyrics(4000);
    EXPECT_EQ(display.shownRows(3), QStringList({"lb lb lb lb", "lc", "ld"}));
    EXPECT_TRUE(display.sung.isEmpty());
    EXPECT_EQ(printer.CurrentLyricLine, 3);

    // Inside a line: the part already sung is painted in row 1.
    printer.RelocateLyrics(4600);
    EXPECT_EQ(display.shownRows(3), QStringList({"lb lb lb lb", "lc", "ld"}));
    ASSERT_EQ(display.sung.size(), 1);
    EXPECT_EQ(display.sung.last(), (RecordingLyricsDisplay::Sung{1, 5, 11}));

    // After the last syllable nothing is left to sing: the rows stay empty.
    printer.RelocateLyrics(60000);
    EXPECT_EQ(display.shownRows(3), QStringList({"", "", ""}));
}

} // namespace
