/*
 * Tests a MIDI file reader that is opened by setting a file name and then action 1, and that is
 * read one message at a time. Each test writes a song with SmfWriter into a temporary program
 * folder. It opens the song, then selects a message with setMessageNumber before reading that
 * message's time, bar, beat, tick, track, bytes or text. The reader also writes into two values
 * that the fixture owns: a copy of the header and the highest beat seen. The tests compare both
 * after opening. Action 2 is issued before each reopening and in TearDown.
 */
#include "playback/MidiFile.h"
#include "support/KarTrackLayouts.h"
#include "support/SmfWriter.h"
#include "support/TempAppHome.h"

#include <QDir>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Writes songs into a temporary program folder and opens them with a MidiFile.
class MidiFileTest : public ::testing::Test {
protected:
    void TearDown() override { file.setAction(2); }

    QString write(const QString &name, const QByteArray &bytes)
    {
        return home.writeFile(name, bytes);
    }

    void open(const QString &path)
    {
        file.setFileName(path);
        file.setAction(1);
    }

    void open(const SmfWriter &song) { open(write("song.mid", song.toBytes())); }

    TempAppHome home;
    MidiFileHeader headerCopy;
    qint16 maxBeat = 0;
    // The file is given the addresses of headerCopy and maxBeat, so both members must be declared
    // above it and must outlive it.
    MidiFile file{&headerCopy, &maxBeat};
};

} // namespace

TEST_F(MidiFileTest, DecodesTimeBarBeatAndTickFromTheTempoMap)
{
    SmfWriter song(1, 480);
    // At 480 ticks a quarter, 500000 us a quarter makes 480 ticks 500 ms. Tick 1920 is therefore
    // 2000 ms, where the tempo halves to 250 ms a quarter.
    song.addTrack().timeSignature(0, 4, 4).tempo(0, 500000).tempo(1920, 250000);
    // The deltas put the notes at ticks 480, 1920, 2400 and 2500. With the time signature and two
    // tempos that makes seven messages, which shows that end-of-track is not counted.
    song.addTrack()
        .noteOn(480, 0, 60, 100)
        .noteOn(1440, 0, 62, 100)
        .noteOn(480, 0, 64, 100)
        .noteOn(100, 0, 65, 100);
    open(song);
    ASSERT_EQ(file.Errore(), 0);
    ASSERT_EQ(file.MessageCount(), 7);

    struct Expected {
        int number, time, bar, beat, tick, track;
    } expected[] = {
        {3, 500, 1, 2, 0, 2},    // tick 480
        {4, 2000, 2, 1, 0, 1},   // the tempo change at tick 1920 comes before track 2's note
        {5, 2000, 2, 1, 0, 2},   // tick 1920
        {6, 2250, 2, 2, 0, 2},   // tick 2400: 2000 + 480 ticks at 250000 us a quarter
        {7, 2302, 2, 2, 100, 2}, // tick 2500: 52.08 ms later
        {2, 0, 1, 1, 0, 1},
    };
    for (const Expected &e : expected) {
        file.setMessageNumber(e.number);
        EXPECT_EQ(file.Time(), e.time) << e.number;
        EXPECT_EQ(file.Bar(), e.bar) << e.number;
        EXPECT_EQ(file.Beat(), e.beat) << e.number;
        EXPECT_EQ(file.Tick(), e.tick) << e.number;
        EXPECT_EQ(file.Track(), e.track) << e.number;
        EXPECT_EQ(file.TrackNumber(), e.track) << e.number;
    }
    // Message 1 reads back as a meta event (0xFF) whose first data byte is the meta type.
    file.setMessageNumber(1);
    EXPECT_EQ(file.Message(), 0xFF);
    EXPECT_EQ(file.Data1(), 0x58);
}

TEST_F(MidiFileTest, RoundsTimesToTheNearestMillisecondAndCountsTicksWithinTheBeat)
{
    SmfWriter song(0, 96);
    // There is no time signature, so bars are 4 × 96 = 384 ticks. The second note is at tick 1 +
    // 478 = 479, which is bar 2, beat 1, tick 95.
    song.addTrack().tempo(0, 499999).noteOn(1, 0, 60, 1).noteOn(96 * 4 + 94, 0, 60, 1);
    open(song);
    file.setMessageNumber(2);
    // Tick 1 at 499999 us a quarter is 499999 / 96 us, about 5.2 ms, which rounds to 5.
    EXPECT_EQ(file.Time(), 5); // 5.2 ms
    file.setMessageNumber(3);
    EXPECT_EQ(file.Time(), 2495); // tick 479: 2494.79 ms
    EXPECT_EQ(file.Bar(), 2);
    EXPECT_EQ(file.Beat(), 1);
    EXPECT_EQ(file.Tick(), 95);
}

TEST_F(MidiFileTest, DecodesTempoKeySignatureAndTexts)
{
    SmfWriter song(0, 480);
    song.addTrack()
        .meta(0, 0x51, QByteArray::fromHex("07a120"))
        .meta(0, 0x59, QByteArray::fromHex("fe01"))
        .lyric(0, "Hel")
        .lyric(0, "")
        .lyric(0, QByteArray(3000, 'x'))
        .text(0, "caf\xe9");
    open(song);
    // Tempo is cleared first, so the value read back comes from message 1 and not from the open.
    file.setTempo(0);
    file.setMessageNumber(1);
    EXPECT_EQ(file.Tempo(), 500000);
    EXPECT_EQ(file.MsgText(), "");
    file.setMessageNumber(2);
    // The key signature bytes come back unsigned, so the first byte reads as 254 rather than -2.
    EXPECT_EQ(file.Sf(), 254);
    EXPECT_EQ(file.Mi(), 1);
    file.setMessageNumber(3);
    EXPECT_EQ(file.MsgText(), "Hel");
    // The length is one more than the three characters of "Hel".
    EXPECT_EQ(file.textLength(), 4);
    file.setMessageNumber(4);
    EXPECT_EQ(file.MsgText(), "");
    file.setMessageNumber(5);
    EXPECT_EQ(file.MsgText(), QString(2048, 'x')); // a long text is cut to the record's field
    file.setMessageNumber(6);
    ASSERT_EQ(file.MsgText().size(), 4);
    EXPECT_EQ(file.MsgText()[3].unicode(), 0xE9); // codes come back as 8-bit values
}

TEST_F(MidiFileTest, SystemExclusiveComesAsF0WithItsBytesAndAStoreReference)
{
    SmfWriter song(0, 480);
    song.addTrack().sysEx(0, QByteArray::fromHex("41104212f7"));
    open(song);
    file.setMessageNumber(1);
    EXPECT_EQ(file.Message(), 0xF0);
    EXPECT_EQ(file.Buffer().toLatin1().toHex(' '), "41 10 42 12 f7");
    EXPECT_NE(file.SysExP(), 0);
    EXPECT_EQ(file.MsgText(), "");
}

// In 6/8 beats are counted in eighths, so notes 240 ticks apart land on beats 1 to 6 of bar 1.
// Selecting every message in turn leaves the last one's position and updates maxBeat.
TEST_F(MidiFileTest, MaxBeatFollowsTheTimeSignature)
{
    SmfWriter song(0, 480);
    song.addTrack().timeSignature(0, 6, 8);
    for (int i = 0; i < 6; ++i)
        song.track(0).noteOn(i == 0 ? 0 : 240, 0, 60, 100);
    open(song);
    for (int n = 1; n <= file.MessageCount(); ++n)
        file.setMessageNumber(n);
    EXPECT_EQ(file.Beat(), 6);
    EXPECT_EQ(file.Bar(), 1);
    EXPECT_EQ(maxBeat, 6);
}

TEST_F(MidiFileTest, OpenReportsEmptyUnreadableAndMissingFiles)
{
    SmfWriter emptyTrack(1, 480);
    emptyTrack.addTrack();
    // A directory with a MIDI file's name is made so that opening it fails differently from a
    // missing path.
    QDir().mkpath(home.appFolder() + "folder.mid");
    struct Case {
        const char *name;
        QString path;
        qint16 errore;
    } cases[] = {
        {"one empty track", write("empty.mid", emptyTrack.toBytes()), 1085},
        {"a text file", write("notes.kar", "Twinkle twinkle\n"), 1085},
        {"a directory", home.appFolder() + "folder.mid", 1086},
        {"a missing path", home.appFolder() + "missing.kar", 1003},
    };
    // The same file object is reopened for every case. Each case must give its own code and leave
    // no messages behind.
    for (const Case &c : cases) {
        open(c.path);
        EXPECT_EQ(file.Errore(), c.errore) << c.name;
        EXPECT_EQ(file.MessageCount(), 0) << c.name;
    }
}

TEST_F(MidiFileTest, OpenKeepsTheWarningAndTheMessagesOfADamagedFile)
{
    SmfWriter song(1, 480);
    // A track without its end-of-track is reported with a warning code, yet its one note is still
    // read.
    song.addTrack().noteOn(0, 0, 60, 100).withoutEndOfTrack();
    open(song);
    EXPECT_EQ(file.Errore(), 5);
    EXPECT_EQ(file.MessageCount(), 1);
}

TEST_F(MidiFileTest, OpensUtf8Paths)
{
    SmfWriter song(0, 480);
    song.addTrack().noteOn(0, 0, 60, 100);
    open(write(QString::fromUtf8("Canzone d\u2019amore \u00e8.kar"), song.toBytes()));
    EXPECT_EQ(file.Errore(), 0);
    EXPECT_EQ(file.MessageCount(), 1);
}

// Only a note on the vocalist channel with a velocity from 1 to 5 sets the flag. The other two
// notes in each song, a soft one on another channel and a loud one on channel 14, show that
// neither alone is enough.
TEST_F(MidiFileTest, VocalistOnlyForSoftNotesOnTheVocalistChannel)
{
    struct Case {
        int channel, velocity;
        bool vocalist;
    } cases[] = {{14, 1, true}, {14, 5, true}, {14, 6, false}, {13, 3, false}, {14, 0, false}};
    file.setVocalistChannel(14);
    for (const Case &c : cases) {
        SmfWriter song(0, 480);
        song.addTrack()
            .noteOn(0, 2, 60, 3)
            .noteOn(0, c.channel, 60, c.velocity)
            .noteOn(0, 14, 62, 100);
        open(song);
        EXPECT_EQ(file.Vocalist(), c.vocalist) << c.channel << " " << c.velocity;
    }
}

TEST_F(MidiFileTest, HeaderCarriesFormatTracksTempoAndTheTextTables)
{
    SmfWriter song(1, 480);
    song.addTrack().tempo(0, 600000).text(0, "@Tnot the words track");
    SmfTrack &words = song.addTrack();
    words.text(0, "@TSong").text(0, "@LEN");
    for (int i = 0; i < 12; ++i)
        words.lyric(10, QByteArray(20, 'a'));
    words.text(0, "abcde");
    // Only the two identical word-box messages are counted. The third system exclusive message
    // differs and is not.
    const QByteArray wordBox = QByteArray::fromHex("4310") + "$" + QByteArray::fromHex("0004") +
                               "Hello" + QByteArray::fromHex("f7");
    song.addTrack()
        .sysEx(0, wordBox)
        .sysEx(100, wordBox)
        .sysEx(0, QByteArray::fromHex("4310240008f7"));
    open(song);

    EXPECT_EQ(file.Errore(), 0);
    EXPECT_EQ(file.Formato(), 1);
    EXPECT_EQ(file.NumberOfTracks(), 3);
    // Track 1 holds 2 messages, track 2 holds 2 texts, 12 lyrics and 1 text (15), and track 3
    // holds 3 system exclusive messages.
    EXPECT_EQ(file.MessageCount(), 2 + 15 + 3);
    EXPECT_EQ(file.Tempo(), 600000);
    EXPECT_EQ(file.LyricsTrack(), 2); // both tracks have "@" texts; track 2 has more text
    EXPECT_EQ(file.NrWBox(), 2);
    const MidiFileHeader &h = file.header();
    EXPECT_EQ(h.table(MidiFileHeader::TrackLyricCount, 2), 12);
    // Twelve lyrics of 20 bytes each give 240.
    EXPECT_EQ(h.table(MidiFileHeader::TrackLyricSize, 2), 240);
    EXPECT_EQ(h.table(MidiFileHeader::TrackTextCount, 2), 3);
    // The text sizes are "@TSong" (6), "@LEN" (4) and "abcde" (5), with the "@" lines counted at
    // full length.
    EXPECT_EQ(h.table(MidiFileHeader::TrackTextSize, 2), 6 + 4 + 5);
    EXPECT_EQ(h.table(MidiFileHeader::TrackTextCount, 1), 1);
    EXPECT_EQ(h.table(MidiFileHeader::Table3, 2), 0);
    EXPECT_EQ(h.table(MidiFileHeader::TrackLyricCount, 3), 0);
    EXPECT_EQ(std::memcmp(&headerCopy, &h, sizeof h), 0); // the program-wide copy
}

TEST_F(MidiFileTest, NoLyricsTrackWithoutAtTextsAndNoTempoUnlessAtTickZero)
{
    SmfWriter song(1, 480);
    // This tempo is at tick 10 rather than tick 0, and the lyric track has no "@" text, so neither
    // value is set.
    song.addTrack().tempo(10, 600000).lyric(0, "la la");
    open(song);
    EXPECT_EQ(file.LyricsTrack(), 0);
    EXPECT_EQ(file.Tempo(), 0);
}

// The header names the track of the syllables, wherever the "@" lines are, and no track
// when two carry the same syllable text.
TEST_F(MidiFileTest, TheLyricsTrackIsTheTrackOfTheSyllables)
{
    using namespace KarTrackLayouts;
    for (Layout layout : {InfoWithWords, InfoOnTempoTrack, InfoOnItsOwnTrack}) {
        open(write("song.kar", song(layout)));
        EXPECT_EQ(file.LyricsTrack(), syllableTrack(layout)) << layout;
        // The file is released before the next layout reopens the same path.
        file.setAction(2);
    }

    SmfWriter twins(1, 480);
    twins.addTrack().text(0, "@TTwins").lyric(10, "la la");
    // Both tracks carry "la la" as syllable text, split differently, so neither is named.
    twins.addTrack().lyric(10, "la ").text(0, "la");
    open(twins);
    EXPECT_EQ(file.LyricsTrack(), 0);
}
