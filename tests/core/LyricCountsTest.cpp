/*
 * Tests LyricCounter, which opens a MIDI file through a reader from an injected factory and counts
 * lyric and text characters and word-box rows from the header's tables. It returns the counts
 * either as an eight-digit report (four digits of character count, four of word boxes) or as a
 * LyricCheckResult record. CountingReader wraps the real MidiFileHeaderReader so tests can check
 * that every open was closed. numberedMessage makes each message read "<n>", so error texts show
 * which message numbers they are built from. Song writes format 1 files into the temporary home.
 * The last test uses the program-wide functions with a registered reader factory and the real
 * catalogue.
 */
#include "core/LyricCounts.h"
#include "core/ZelLocalize.h"
#include "platform/AppFolder.h"
#include "platform/messages/MessageCatalogue.h"
#include "platform/midifile/MidiFileApi.h"
#include "playback/MidiFileHeaderReader.h"
#include "playback/SharedMidiFileHeader.h"
#include "support/SmfWriter.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Wraps the real reader and counts what the checks do with it.
class CountingReader : public MidiHeaderReader {
public:
    struct Tally {
        int opens = 0;
        int closes = 0;
    };

    // The tally is held by reference, so the counts of every reader made across all counter()
    // calls in a test add up in m_tally.
    explicit CountingReader(Tally &tally) : m_tally(tally) {}

    void open(const QString &path) override
    {
        ++m_tally.opens;
        m_real.open(path);
    }
    void close() override
    {
        ++m_tally.closes;
        m_real.close();
    }
    int errore() const override { return m_real.errore(); }
    int numberOfTracks() const override { return m_real.numberOfTracks(); }
    int format() const override { return m_real.format(); }
    int nrWBox() const override { return m_real.nrWBox(); }
    qint32 trackTextSize(int track) const override { return m_real.trackTextSize(track); }
    qint32 trackLyricSize(int track) const override { return m_real.trackLyricSize(track); }

private:
    Tally &m_tally;
    // Owned real reader; every query above forwards to it unchanged.
    MidiFileHeaderReader m_real;
};

// Messages show as "<number>" so each text tells which messages it is made of.
QString numberedMessage(int number)
{
    return QString("<%1>").arg(number);
}

// A format 1 file of `tracks` tracks, the first a conductor track. `lyricChars` lyric and
// `textChars` text characters go on track `lyricTrack` (1-based) in events of up to 10
// characters; `wordBoxes` word-box rows that start boxes go on the last track.
struct Song {
    int tracks = 2;
    int lyricTrack = 2;
    int lyricChars = 0;
    int textChars = 0;
    int wordBoxes = 0;

    QByteArray bytes() const
    {
        // Format 1 with 480 ticks per quarter note. The conductor track gets a 500000
        // µs-per-quarter tempo and 4/4 time.
        SmfWriter writer(1, 480);
        writer.addTrack().tempo(0, 500000).timeSignature(0, 4, 4);
        for (int t = 2; t <= tracks; ++t)
            writer.addTrack().programChange(0, 0, 0);
        // lyricTrack is 1-based, hence the -1. The default of 2 puts the texts on the first track
        // after the conductor.
        SmfTrack &lyrics = writer.track(lyricTrack - 1);
        addTexts(lyrics, 0x05, lyricChars);
        addTexts(lyrics, 0x01, textChars);
        SmfTrack &boxes = writer.track(tracks - 1);
        for (int i = 0; i < wordBoxes; ++i)
            boxes.sysEx(10, QByteArray("\x41\x10$\x00\x04Row\xF7", 10));
        // The last track always ends with one note lasting 480 ticks.
        writer.track(tracks - 1).noteOn(0, 0, 60, 100).noteOff(480, 0, 60);
        return writer.toBytes();
    }

    static void addTexts(SmfTrack &track, quint8 type, int characters)
    {
        // Splits `characters` into meta events of at most 10 characters. For example, 25 gives
        // events of 10, 10 and 5, and 0 adds none. Type 0x05 is a lyric event and 0x01 a text
        // event.
        for (int left = characters; left > 0; left -= 10)
            track.meta(20, type, QByteArray(std::min(left, 10), 'a'));
    }
};

class LyricCountsTest : public ::testing::Test {
protected:
    LyricCounter counter() const
    {
        // Each call builds a fresh counter whose factory hands every new CountingReader the shared
        // m_tally, together with the numbered message function.
        return LyricCounter([this] { return std::make_unique<CountingReader>(m_tally); },
                            numberedMessage);
    }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        // The file goes in the temporary root. A failed open is recorded with EXPECT rather than
        // stopping the test, and the path is returned either way.
        const QString path = m_home.root() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Every Song is written to the same song.kar, so each case overwrites the one before.
    QString song(const Song &s) const { return write("song.kar", s.bytes()); }

    // Every open was closed, and the engine has no file open.
    void expectNothingLeftOpen() const
    {
        EXPECT_EQ(m_tally.opens, m_tally.closes);
        MidiFileMessage message;
        message.number = 1;
        // Asking the engine for message 1 must give 0 here; the test takes this to mean no file is
        // open in the engine.
        EXPECT_EQ(mMidiFileGetMessage(&message), 0);
    }

    TempAppHome m_home;
    // mutable because counter() is const, yet its factory has to hand out a non-const reference to
    // the tally.
    mutable CountingReader::Tally m_tally;
};

QString padded(const QString &text)
{
    // ErrorText is a fixed-width field filled with spaces, so even an empty text compares as
    // ErrorTextLength spaces.
    return text.leftJustified(LyricCheckResult::ErrorTextLength, u' ');
}

} // namespace

TEST_F(LyricCountsTest, ShortLyricsCountAsNone)
{
    // Each row gives both forms' expected results. The thresholds show case by case: 199 lyric
    // plus 100 text characters give no report, while 200 plus 100 report the sum 0300. The record
    // keeps counts only in some rows: 310 lyric characters report 0310 yet leave MetaCount 0, and
    // 14 word boxes count as none while 15 count.
    struct Case {
        Song song;
        QString report;
        qint16 metaCount, wordBoxes, hasLyrics;
    } cases[] = {
        {{.lyricChars = 199, .textChars = 100}, "", 0, 0, 0},
        {{.lyricChars = 200, .textChars = 100}, "03000000", 0, 0, 0},
        {{.lyricChars = 310}, "03100000", 0, 0, 0},
        {{.textChars = 320}, "03200000", 320, 0, -1},
        {{.wordBoxes = 15}, "00000015", 0, 15, -1},
        {{.wordBoxes = 14}, "", 0, 0, 0},
        {{.lyricChars = 400, .wordBoxes = 20}, "04000020", 400, 20, -1},
        // The header's tables end at track 40: later tracks are never counted.
        {{.tracks = 45, .lyricTrack = 45, .lyricChars = 500}, "", 0, 0, 0},
        {{.tracks = 45, .lyricTrack = 40, .lyricChars = 500}, "05000000", 500, 0, -1},
    };
    for (const Case &c : cases) {
        const QString path = song(c.song);
        SCOPED_TRACE(c.report.toStdString());
        EXPECT_EQ(counter().report(path, true, true), c.report);
        const LyricCheckResult r = counter().readInfo(path, true, true);
        EXPECT_EQ(r.MetaCount, c.metaCount);
        EXPECT_EQ(r.WordBoxCount, c.wordBoxes);
        EXPECT_EQ(r.HasLyrics, c.hasLyrics);
        EXPECT_EQ(r.ErrorCode, 0);
        EXPECT_EQ(r.ErrorText, padded(""));
    }
    expectNothingLeftOpen();
}

TEST_F(LyricCountsTest, CountsAreTakenOnlyWhenAskedFor)
{
    // One file with both counts, so each flag can be seen switching off its own half of the report
    // and record.
    const QString path = song({.lyricChars = 400, .wordBoxes = 20});

    EXPECT_EQ(counter().report(path, false, true), "00000020");
    EXPECT_EQ(counter().report(path, true, false), "04000000");
    EXPECT_EQ(counter().report(path, false, false), "");

    const LyricCheckResult noMeta = counter().readInfo(path, false, true);
    EXPECT_EQ(noMeta.MetaCount, 0);
    EXPECT_EQ(noMeta.WordBoxCount, 20);
    const LyricCheckResult neither = counter().readInfo(path, false, false);
    EXPECT_EQ(neither.MetaCount, 0);
    EXPECT_EQ(neither.WordBoxCount, 0);
    EXPECT_EQ(neither.HasLyrics, 0);
    expectNothingLeftOpen();
}

TEST_F(LyricCountsTest, LargeCountsAreHeldWithinTheirFields)
{
    // MetaCount is a qint16, so 40000 characters stop at its maximum, 32767.
    const QString large = song({.lyricChars = 40000});
    const LyricCheckResult r = counter().readInfo(large, true, false);
    EXPECT_EQ(r.MetaCount, 32767);
    EXPECT_EQ(r.HasLyrics, -1);

    // Four digits each, so the word-box count stays where the information command reads it.
    const QString medium = song({.lyricChars = 12345, .wordBoxes = 16});
    // 12345 characters show as 9999 in the report, so the word boxes stay in the last four digits
    // as 0016.
    EXPECT_EQ(counter().report(medium, true, true), "99990016");
    expectNothingLeftOpen();
}

TEST_F(LyricCountsTest, MissingFileGivesTheNotFoundText)
{
    const QString folder = m_home.root() + "/album.kar";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString hidden = write(".hidden.mid", "not a song");
    // A missing path, a folder with a song's name and a hidden file all count as not found. The
    // report joins messages 1055 and 1056 around the path; the record uses 1057 instead of 1055,
    // with ErrorCode -1.
    for (const QString &path : {m_home.root() + "/missing.kar", folder, hidden}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(counter().report(path, true, true), "<1055>\r\n" + path + "\r\n<1056>");

        const LyricCheckResult r = counter().readInfo(path, true, true);
        EXPECT_EQ(r.ErrorCode, -1);
        EXPECT_EQ(r.HasLyrics, 0);
        EXPECT_EQ(r.ErrorText, padded("<1057>\r\n" + path + "\r\n<1056>"));
    }
    expectNothingLeftOpen();
}

TEST_F(LyricCountsTest, UnreadableFileGivesTheOpenErrorText)
{
    const QString path = write("x.mid", "These are the words of a song, not a MIDI file.\n");

    // 1085 is the reader's own error number, placed between messages 1059 and 1060 in the report.
    // The record uses 1061 in place of 1059, has no trailing line break, and keeps the number in
    // ErrorCode.
    EXPECT_EQ(counter().report(path, true, true), "<1059>1085<1060>\r\n" + path + "\r\n");

    const LyricCheckResult r = counter().readInfo(path, true, true);
    EXPECT_EQ(r.ErrorCode, 1085);
    EXPECT_EQ(r.MetaCount, 0);
    EXPECT_EQ(r.HasLyrics, 0);
    EXPECT_EQ(r.ErrorText, padded("<1061>1085<1060>\r\n" + path));
    expectNothingLeftOpen();
}

TEST_F(LyricCountsTest, ErrorTextIsCutToItsField)
{
    // The path alone is over 1300 characters, so the not-found text must be cut to ErrorTextLength
    // with no padding.
    const QString path = m_home.root() + "/" + QString(1300, u'x') + ".mid";
    const LyricCheckResult r = counter().readInfo(path, true, true);
    EXPECT_EQ(r.ErrorCode, -1);
    EXPECT_EQ(r.ErrorText, ("<1057>\r\n" + path).left(LyricCheckResult::ErrorTextLength));
}

TEST_F(LyricCountsTest, RecordFormNeverOpensFilesOfNoPlayableType)
{
    const QString zip = write("songs.zip", Song{.lyricChars = 400}.bytes());
    const QString text = write("notes.txt", Song{.lyricChars = 400}.bytes());
    // Even missing.zip gives ErrorCode 0 rather than -1, so the record checks the file's type
    // before it looks for the file. No reader is ever opened for these files.
    for (const QString &path : {zip, text, m_home.root() + "/missing.zip"}) {
        const LyricCheckResult r = counter().readInfo(path, true, true);
        EXPECT_EQ(r.ErrorCode, 0);
        EXPECT_EQ(r.HasLyrics, 0);
        EXPECT_EQ(r.MetaCount, 0);
        EXPECT_EQ(r.ErrorText, padded(""));
    }
    EXPECT_EQ(m_tally.opens, 0);
}

TEST_F(LyricCountsTest, ProgramWideChecksUseTheRegisteredReaderAndTheCatalogue)
{
    AppFolder::resolve();
    InitLanguages();
    useLanguageCatalogue(0);
    // The program-wide functions use whatever factory is registered here; it is cleared again at
    // the end so later tests do not inherit it.
    setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });

    const QString path = song({.tracks = 3, .lyricChars = 400});
    EXPECT_EQ(MidiFileReport(path, true, true), "04000000");
    // The information command then reads the file's format and track count from the shared
    // header copy.
    EXPECT_EQ(sharedMidiFileHeader().format, 1);
    EXPECT_EQ(sharedMidiFileHeader().trackCount, 3);
    EXPECT_EQ(ReadMidiFileInfo(path, true, true).MetaCount, 400);

    // The information command tells an error from a count by its leading "!".
    const QString missing = m_home.root() + "/missing.mid";
    const QString notFound = MidiFileReport(missing, true, true);
    EXPECT_EQ(notFound, GetMessageText(1055) + "\r\n" + missing + "\r\n" + GetMessageText(1056));
    const QString unreadable = MidiFileReport(write("x.mid", "text"), true, true);
    // Both error texts must start with "!" and must not contain "!!?!!", which the messages here
    // would show if one were missing from the catalogue.
    for (const QString &text : {notFound, unreadable}) {
        EXPECT_TRUE(text.startsWith(u'!')) << text.toStdString();
        EXPECT_FALSE(text.contains("!!?!!")) << text.toStdString();
    }
    EXPECT_FALSE(ReadMidiFileInfo(missing, true, true).ErrorText.contains("!!?!!"));

    setMidiHeaderReaderFactory({});
    // Clears the catalogue path chosen by useLanguageCatalogue above.
    setMessageCataloguePath(QString());
}
