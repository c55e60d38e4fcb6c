/*
 * Drives SongTextRules one message at a time through a fixture that follows the builder's order.
 * For each message, the fixture appends a record to the song table, clears the record's text and
 * applies the rules. It then takes the record back when the build state asks for a drop, and
 * appends a System Exclusive copy last. The rules write into the song, the build state and the
 * table. They report through a fake line builder, marker sink, lyrics display and mixer, which the
 * tests read back. The last two tests check text decoding and the table's time order on their own.
 */
#include "playback/builder/SongTextRules.h"
#include "platform/AppFolder.h"
#include "platform/messages/MessageCatalogue.h"
#include "playback/SongState.h"
#include "playback/builder/BuildSettings.h"
#include "playback/builder/BuildState.h"
#include "playback/builder/SongMessage.h"
#include "playback/builder/SongTextDecoding.h"
#include "playback/builder/TrackTables.h"
#include "support/FakeLyricLineBuilder.h"
#include "support/FakeLyricsDisplay.h"
#include "support/FakeMarkerSink.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"

#include <gtest/gtest.h>

namespace {

// Builds a meta event (status 0xFF) whose type goes in Data1. Bar 3 and beat 2 are fixed so the
// marker test can check that they are passed on.
SongMessage meta(quint8 type, const QString &text, qint32 time = 1000, int track = 2)
{
    SongMessage m;
    m.Status = 0xFF;
    m.Data1 = type;
    m.MsgText = text;
    m.Time = time;
    m.Track = track;
    m.Bar = 3;
    m.Beat = 2;
    return m;
}

// SysExP is set to 77 so a test can see it carried into the stored record.
SongMessage sysEx(const QByteArray &buffer, qint32 time = 1000, int track = 2)
{
    SongMessage m;
    m.Status = 0xF0;
    m.Buffer = buffer;
    m.Time = time;
    m.Track = track;
    m.SysExP = 77;
    return m;
}

// A word-box message: two bytes, "$", one byte, the row code, the text, F7.
SongMessage wordBox(int rowCode, const QByteArray &text, qint32 time = 1000)
{
    // The explicit length keeps the zero byte, which would otherwise end the literal. The row code
    // lands at index 4; a buffer of only four bytes is not a word box.
    QByteArray b("\x43\x12$\x00", 4);
    b += char(rowCode);
    b += text;
    b += '\xF7';
    return sysEx(b, time);
}

// Runs the text rules on each message the way the builder does: append, apply, take back
// a dropped record, then append the System Exclusive copy.
class SongTextRulesTest : public ::testing::Test {
protected:
    SongTextRulesTest()
        : lines(&song.Table), rules(song, build, settings, tracks, {lines, markers, lyrics, mixer})
    {
        // Points the message catalogue at the lang file in the data folder before any rule runs.
        setMessageCataloguePath(AppFolder::dataFolder() + "lang/ZelMessE.txt");
        // Every test starts from an empty table. Records are numbered from 1, so the first one
        // appended is at(1), and MsgCount 0 means empty.
        song.Table.ClearMsgTable(50);
    }

    // The record left for `m`, or nullptr when it was taken back.
    const SongEvent *feed(const SongMessage &m)
    {
        const qint32 i = appendMessage(song.Table, m, 0);
        // Cleared so that any text left on the record is what apply wrote; the tests that expect
        // "" rely on this.
        song.Table.at(i).Text.clear();
        rules.apply(i, m);
        // The count is taken back before appendSysExCopy runs, in the builder's order.
        if (build.DropRecord)
            --song.Table.MsgCount;
        // Read before appendSysExCopy so the return value follows apply's decision alone.
        const bool dropped = build.DropRecord;
        rules.appendSysExCopy(m);
        return dropped ? nullptr : &song.Table.at(i);
    }

    void lyricSource(int track, int type)
    {
        // Passing -1 for both means no source is chosen, as LyricEventsAtTheStartAreSyllables
        // uses.
        build.LyricSourceTrack = track;
        build.LyricSourceType = type;
    }

    SongState song;
    BuildState build;
    BuildSettings settings;
    TrackTables tracks;
    FakeLyricLineBuilder lines;
    FakeMarkerSink markers;
    FakeLyricsDisplay lyrics;
    CallLog log;
    FakeMixer mixer{log};
    SongTextRules rules;
};

} // namespace

TEST_F(SongTextRulesTest, LineStartMarksOfTheLyricSourceBecomeLessThanSigns)
{
    // Track 2 is meta()'s default, so these lyrics come from the chosen source. Every syllable is
    // expected to start a line: the slash and backslash marks become '<', and ", world" and "
    // /again" lose their leading characters.
    lyricSource(2, 5);
    const SongEvent *hel = feed(meta(5, "/Hel"));
    feed(meta(5, "\\lo", 1100));
    feed(meta(5, ", world", 1200));
    feed(meta(5, " /again", 1300));
    EXPECT_EQ(lines.texts(), QStringList({"<Hel", "<lo", "<world", "<again"}));
    // The record holds the caller's text while the line builder places it.
    EXPECT_EQ(lines.calls[0].recordText, "<Hel");
    ASSERT_TRUE(hel);
    // The stored record keeps the text without the '<', while Line and CharPos come from the fake
    // builder's first placement.
    EXPECT_EQ(hel->Text, "Hel");
    EXPECT_EQ(hel->Data1, 5);
    EXPECT_EQ(hel->Line, 1);
    EXPECT_EQ(hel->CharPos, 1);

    // Positions past 255 (long lines on a wide window) are kept whole.
    lines.nextColumn = 300;
    EXPECT_EQ(feed(meta(5, "far", 1400))->CharPos, 300);
}

TEST_F(SongTextRulesTest, BracketedChordsInTextsAndMarkers)
{
    // Spaces inside the brackets are dropped, and the chord goes to the mixer with '%' in front.
    // The text record turns into a lyric (type 5) carrying the same text.
    const SongEvent *text = feed(meta(1, "[ Am ]"));
    ASSERT_TRUE(text);
    EXPECT_EQ(mixer.parsedChords, QStringList({"%Am"}));
    EXPECT_EQ(text->Data1, 5);
    EXPECT_EQ(text->Text, "%Am");
    EXPECT_EQ(text->Line, 1);
    EXPECT_TRUE(build.ChordsInText);
}

TEST_F(SongTextRulesTest, ABracketedMarkerIsAChordMarkerUntilTextsCarryChords)
{
    // Before ChordsInText is set, the marker becomes a lyric holding the bare chord name, still
    // reaches the marker sink, and gets Data2 1.
    const SongEvent *marker = feed(meta(6, "[Am]"));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->Data1, 5);
    EXPECT_EQ(marker->Text, "Am");
    EXPECT_EQ(mixer.parsedChords, QStringList({"%Am"}));
    ASSERT_EQ(markers.markers.size(), 1);
    EXPECT_EQ(markers.markers[0].text, "Am");
    EXPECT_EQ(marker->Line, 1);
    EXPECT_EQ(marker->Data2, 1);

    // Once texts carry chords, a bracketed marker stays a plain marker with its brackets, and no
    // second chord is parsed.
    build.ChordsInText = true;
    const SongEvent *plain = feed(meta(6, "[Dm]"));
    EXPECT_EQ(plain->Data1, 6);
    EXPECT_EQ(plain->Text, "[Dm]");
    EXPECT_EQ(mixer.parsedChords.size(), 1);
}

TEST_F(SongTextRulesTest, MarkerTimesWaitForTheFirstChunk)
{
    // Three cases. Output pending before the first note gives time 0. Pending after the first note
    // adds 1'000'000'000 to the message time. Otherwise StartOffset is subtracted: 9000 - 500 =
    // 8500.
    build.OutputPending = true;
    build.FirstNoteSeen = false;
    feed(meta(6, "Intro", 800));
    build.FirstNoteSeen = true;
    feed(meta(6, "Verse", 2000));
    build.OutputPending = false;
    song.Table.StartOffset = 500;
    feed(meta(6, "Chorus", 9000));
    ASSERT_EQ(markers.markers.size(), 3);
    EXPECT_EQ(markers.markers[0].time, 0);
    EXPECT_EQ(markers.markers[1].time, 2000 + 1'000'000'000LL);
    EXPECT_EQ(markers.markers[2].time, 8500);
    EXPECT_EQ(markers.markers[0].bar, 3);
    EXPECT_EQ(markers.markers[0].beat, 2);
}

TEST_F(SongTextRulesTest, TitleLinesJoinAndGoToTheSongInformation)
{
    // "@" lines at time 0 leave an empty record text. "@T" lines are joined with " - " into the
    // title, and every "@" line goes into Mp3TagInfo with CRLF between them; none reaches the line
    // builder.
    EXPECT_EQ(feed(meta(1, "@TMy Song", 0))->Text, "");
    feed(meta(1, "@TThe Singer", 0));
    feed(meta(1, "@LENGL", 0));
    EXPECT_EQ(lyrics.title, "My Song - The Singer");
    EXPECT_EQ(song.Mp3TagInfo, "@TMy Song\r\n@TThe Singer\r\n@LENGL");
    EXPECT_TRUE(lines.calls.isEmpty());
}

TEST_F(SongTextRulesTest, TextsAtTheStartOrOutsideTheSourceAreNoLyrics)
{
    lyricSource(2, 1);
    // A text event at time 0 is taken as a header even when text events are the source, so its
    // record text is cleared.
    const SongEvent *atZero = feed(meta(1, "Some Song", 0));
    ASSERT_TRUE(atZero);
    EXPECT_EQ(atZero->Text, "");
    lyricSource(2, 5);
    // Track 3 is not the chosen track 2, so the lyric keeps type 5 but loses its text, and no line
    // is built.
    const SongEvent *otherTrack = feed(meta(5, "Hello", 1000, 3));
    ASSERT_TRUE(otherTrack);
    EXPECT_EQ(otherTrack->Data1, 5);
    EXPECT_EQ(otherTrack->Text, "");
    EXPECT_TRUE(lines.calls.isEmpty());
}

// A lyric event is a syllable even at the very start, from a chosen source or a track of
// many lyric events; a text event there stays a header.
TEST_F(SongTextRulesTest, LyricEventsAtTheStartAreSyllables)
{
    lyricSource(2, 5);
    feed(meta(5, "/First", 0));
    lyricSource(-1, -1);
    // With no source chosen, track 3's 11 lyric events make its time-0 lyric count, but a text
    // event on the same track at time 0 still does not.
    tracks.LyricCount[3] = 11;
    tracks.TextCount[3] = 11;
    feed(meta(5, "Sec", 0, 3));
    feed(meta(1, "Title", 0, 3));
    EXPECT_EQ(lines.texts(), QStringList({"<First", "Sec"}));
}

TEST_F(SongTextRulesTest, WithoutAChosenSourceTracksWithManyEventsFeedTheLines)
{
    // The expected list shows that track 3's eleven lyric events feed the lines while track 4's
    // ten text events do not.
    tracks.LyricCount[3] = 11;
    tracks.TextCount[4] = 10;
    feed(meta(5, "sing", 1000, 3));
    feed(meta(1, "words", 1000, 4));
    feed(meta(5, "far", 1000, 41)); // past the header's 40 tracks: no events counted
    EXPECT_EQ(lines.texts(), QStringList({"sing"}));

    // In display mode 2, a lyric event from a counted track is dropped.
    build.DisplayMode = 2;
    EXPECT_EQ(feed(meta(5, "boxed", 1000, 3)), nullptr);
}

TEST_F(SongTextRulesTest, ChordNamesInTextEvents)
{
    feed(meta(1, "Am", 1000));
    EXPECT_EQ(mixer.parsedChords, QStringList({"%Am"}));
    // A chord-like word after the singing has begun, in a song without chords so far, is a
    // word (here the song has one chord already, so it still counts).
    song.MelodyNotesSeen = true;
    feed(meta(1, "C", 5000));
    EXPECT_EQ(mixer.parsedChords.size(), 2);

    // Clearing the fake's song chord count makes the song chordless, so with the melody begun "G7"
    // is read as a word.
    mixer.songChordCount = 0;
    mixer.parsedChords.clear();
    feed(meta(1, "G7", 5000));
    EXPECT_TRUE(mixer.parsedChords.isEmpty());
}

TEST_F(SongTextRulesTest, TrackNamesAndOtherTextsBecomeSongInformation)
{
    EXPECT_EQ(feed(meta(3, "  Piano  ", 0, 2)), nullptr);
    EXPECT_EQ(feed(meta(2, "(c) 1999\r\n", 0)), nullptr);
    EXPECT_EQ(feed(meta(4, "\x01", 0)), nullptr);
    EXPECT_EQ(song.Mp3TagInfo, "Track 2: Piano\r\n(c) 1999");
}

TEST_F(SongTextRulesTest, SequencerSpecificEventsNeverStay)
{
    EXPECT_EQ(feed(meta(0x7F, "")), nullptr);
    EXPECT_EQ(song.Table.MsgCount, 0);
}

TEST_F(SongTextRulesTest, TempoAndKeyRecords)
{
    struct TempoCase {
        qint32 tempo, bpm;
    };
    // Tempo is microseconds per quarter note, kept as beats per minute in Line. For example,
    // 60'000'000 / 500'000 = 120, and 60'000'000 / 461'538 rounds to 130. A zero tempo is expected
    // to give 120.
    for (auto c : {TempoCase{500000, 120}, TempoCase{0, 120}, TempoCase{1, 60000000},
                   TempoCase{480000, 125}, TempoCase{461538, 130}}) {
        SongMessage m = meta(0x51, "");
        m.Tempo = c.tempo;
        EXPECT_EQ(feed(m)->Line, c.bpm) << c.tempo;
    }
    struct KeyCase {
        int sf, mi, tonic;
    };
    // Sf is read as a signed byte, so 255 is one flat and 251 is five flats. The tonic is 7
    // semitones per sharp modulo 12, plus 9 for minor: two sharps minor gives 14 mod 12 = 2, then
    // 11. CharPos keeps Mi.
    for (auto c : {KeyCase{0, 0, 0}, KeyCase{1, 0, 7}, KeyCase{255, 0, 5}, KeyCase{0, 1, 9},
                   KeyCase{2, 1, 11}, KeyCase{251, 0, 1}}) {
        SongMessage m = meta(0x59, "");
        m.Sf = c.sf;
        m.Mi = c.mi;
        const SongEvent *r = feed(m);
        EXPECT_EQ(r->Line, c.tonic) << c.sf << " " << c.mi;
        EXPECT_EQ(r->CharPos, c.mi);
    }
}

TEST_F(SongTextRulesTest, SystemExclusiveRecordsFollowTheOutputSettings)
{
    // With SysExOut off the message leaves no record. With it on, exactly one record holds the
    // bytes and SysExP.
    const QByteArray reverb = QByteArray::fromHex("41104212400130047BF7");
    settings.SysExOut = false;
    feed(sysEx(reverb));
    EXPECT_EQ(song.Table.MsgCount, 0);

    settings.SysExOut = true;
    feed(sysEx(reverb));
    ASSERT_EQ(song.Table.MsgCount, 1);
    EXPECT_EQ(song.Table.at(1).Status, 0xF0);
    EXPECT_EQ(song.Table.at(1).sysExBytes(), reverb);
    EXPECT_EQ(song.Table.at(1).SysExP, 77u);

    // A word box is copied only with SysExWBOut, and then without a text.
    feed(wordBox(4, "Hello"));
    EXPECT_EQ(song.Table.MsgCount, 2);
    settings.SysExWBOut = true;
    feed(wordBox(4, "Hello"));
    // With SysExWBOut, the word box keeps its text record and adds a copy after it, so two records
    // join the table.
    ASSERT_EQ(song.Table.MsgCount, 4);
    EXPECT_EQ(song.Table.at(4).Status, 0xF0);
    EXPECT_EQ(song.Table.at(4).Text, "");
}

TEST_F(SongTextRulesTest, ChannelHeaderRowsAreDroppedFromTheWordBoxes)
{
    // In display mode 0, rows naming a channel are dropped whatever their case or punctuation.
    // Other rows stay as meta records with Data1 10 and the row code in Data2, and their text
    // joins WordBoxLines.
    build.DisplayMode = 0;
    EXPECT_EQ(feed(wordBox(4, "CANALE 1")), nullptr);
    EXPECT_EQ(feed(wordBox(5, "CH.1")), nullptr);
    EXPECT_EQ(feed(wordBox(6, "ch: 4")), nullptr);
    const SongEvent *chorus = feed(wordBox(7, "CHORUS"));
    ASSERT_TRUE(chorus);
    EXPECT_EQ(chorus->Status, 0xFF);
    EXPECT_EQ(chorus->Data1, 10);
    EXPECT_EQ(chorus->Data2, 7);
    EXPECT_EQ(chorus->Text, "CHORUS");
    EXPECT_EQ(song.WordBoxLines, QStringList({"CHORUS"}));
    // Row ends stay once the song has rows.
    EXPECT_TRUE(feed(wordBox(8, "")));
}

TEST_F(SongTextRulesTest, WordBoxRowsBecomeLyricLinesInDisplayModeTwo)
{
    // In display mode 2, the rows are gathered and each row-end record (code 8) turns into a lyric
    // holding one row. The "CH.2" row gives the empty line "<", and the song's lyric track becomes
    // the message's track 2.
    build.DisplayMode = 2;
    feed(wordBox(4, "Hello there"));
    feed(wordBox(5, "CH.2"));
    feed(wordBox(6, "second row"));
    const SongEvent *first = feed(wordBox(8, "", 1500));
    feed(wordBox(8, "", 2500));
    const SongEvent *third = feed(wordBox(8, "", 3500));
    EXPECT_EQ(lines.texts(), QStringList({"<Hello there", "<", "<second row"}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Data1, 5);
    EXPECT_EQ(first->Text, "Hello there");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Text, "second row");
    EXPECT_EQ(song.LyricTrack, 2);
    EXPECT_TRUE(song.WordBoxLines.isEmpty());
}

TEST_F(SongTextRulesTest, WordBoxesGiveWayToLyricEventsInDisplayModeOne)
{
    // Mode 1 drops rows and row ends, but row code 1 is read as a chord and becomes a lyric
    // record.
    build.DisplayMode = 1;
    EXPECT_EQ(feed(wordBox(4, "Hello")), nullptr);
    EXPECT_EQ(feed(wordBox(8, "")), nullptr);
    // A chord in a word box still counts.
    const SongEvent *chord = feed(wordBox(1, "Am"));
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->Data1, 5);
    EXPECT_EQ(chord->Data2, 1);
    EXPECT_TRUE(build.ChordsInText);
}

TEST_F(SongTextRulesTest, WordBoxRowsCanGiveTheTitle)
{
    // Rows are joined into the title with " - ". The rows at 0, 100 and 9000 ms are in it, but the
    // row at 200 ms is not.
    feed(wordBox(4, "Yesterday", 0));
    feed(wordBox(5, "(The Beatles)", 100));
    feed(wordBox(6, "some words", 200));
    feed(wordBox(7, "DURATA 3:00", 9000));
    EXPECT_EQ(lyrics.title, "Yesterday - (The Beatles) - DURATA 3:00");
}

TEST_F(SongTextRulesTest, WordBoxTextEndsAtLineFeedOrF7)
{
    struct Case {
        QByteArray buffer;
        bool isBox;
        QString text;
    };
    // The text starts after the row code and stops at a line feed, at F7 or at the buffer's end.
    // Five bytes give a box with empty text; four bytes are too short to be one.
    for (const Case &c :
         {Case{QByteArray("ab$c\x04Hi\nrest", 12), true, "Hi"},
          Case{QByteArray("ab$c\x04Hi\xF7", 8), true, "Hi"},
          Case{QByteArray("ab$c\x04Hi", 7), true, "Hi"}, Case{QByteArray("ab$c\x04", 5), true, ""},
          Case{QByteArray("ab$c", 4), false, ""}}) {
        EXPECT_EQ(SongTextRules::isWordBox(c.buffer), c.isBox) << c.buffer.toHex().toStdString();
        EXPECT_EQ(SongTextRules::wordBoxText(c.buffer), c.text) << c.buffer.toHex().toStdString();
    }
}

TEST(SongTextDecoding, Utf8WhenValidElseWindows1252)
{
    // Valid UTF-8 is kept. Otherwise each byte is read as Windows-1252, so E9 is é, 93 and 94 are
    // curly quotes, and 80 is the euro sign.
    EXPECT_EQ(decodeSongText("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(decodeSongText("caf\xE9"), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(decodeSongText("\x93quoted\x94 \x80"),
              QString::fromUtf8("\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC"));
}

TEST(SongTable, AppendedTimesNeverGoBackwards)
{
    SongTable table;
    table.ClearMsgTable(4);
    SongMessage m;
    m.Status = 0x90;
    m.Time = 500;
    appendMessage(table, m, 0);
    // appendMessage gives the new record at least the previous record's time, so a record appended
    // at 500 ms follows the moved one at 501.
    table.at(1).Time = 501; // a syllable moved 1 ms later
    appendMessage(table, m, 0);
    EXPECT_EQ(table.at(2).Time, 501);
}
