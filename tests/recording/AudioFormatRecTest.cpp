/*
 * Tests how the chosen sound format is kept in one fixed-size file in the app folder. Saving
 * writes a 456-byte image, and loading reads it back or falls back to the default. The image holds
 * a 48-byte type name and a 128-byte format name, both padded with spaces, then the wave format
 * from byte 176, as the offsets in the unusable-format cases show. A load that fails still leaves
 * the record at the default and returns false. The last test checks the default name given to
 * recordings.
 */
#include "recording/AudioFormatRec.h"
#include "platform/AppFolder.h"
#include "support/FileBytes.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Members are built before the constructor body runs, so AppFolder::resolve runs only once the
// temporary home exists, and each test gets its own empty app folder.
struct AudioFormatFile : ::testing::Test {
    TempAppHome home;
    AudioFormatFile() { AppFolder::resolve(); }
};

} // namespace

TEST_F(AudioFormatFile, DefaultIsWrittenAs456BytesWithItsHeaderInPlace)
{
    ASSERT_TRUE(SaveAudioFormat(AudioFormatRec::defaultFormat()));
    const QByteArray bytes = readAll(home.appFolder() + "WAVEFormat.WFT");
    // 456 bytes in all. The two names and the format take 194 bytes and are checked below. The
    // rest is room that the format's count of extra bytes must stay within.
    ASSERT_EQ(bytes.size(), 456);
    // Only the 18 bytes of the format are compared, as hex with a space between bytes.
    EXPECT_EQ(bytes.mid(176, 18).toHex(' '),
              "01 00 02 00 22 56 00 00 88 58 01 00 04 00 10 00 00 00");
    EXPECT_EQ(bytes.left(48), QByteArray("PCM").leftJustified(48, ' '));
    EXPECT_EQ(bytes.mid(48, 128), QByteArray("22050 Hz; 16 bit; Stereo").leftJustified(128, ' '));
}

TEST_F(AudioFormatFile, LongNameIsCutTo128)
{
    AudioFormatRec rec = AudioFormatRec::defaultFormat();
    // 130 characters, two more than the 128-byte field.
    rec.AudioFormatName = QString(130, 'x');
    ASSERT_TRUE(SaveAudioFormat(rec));
    const QByteArray bytes = readAll(AudioFormatFilePath());
    ASSERT_EQ(bytes.size(), 456);
    EXPECT_EQ(bytes.mid(48, 128), QByteArray(128, 'x'));
    // The byte after the cut name is still the first byte of the format, so the name did not spill
    // into it.
    EXPECT_EQ(bytes.at(176), 1);
}

TEST_F(AudioFormatFile, MissingFileGivesTheDefaultAndFalse)
{
    AudioFormatRec rec;
    // A non-default format is set first, so the check below proves that the failed load overwrote
    // it.
    rec.format = WaveFormat::pcm(8000, 8, 1);
    EXPECT_FALSE(LoadAudioFormat(rec));
    EXPECT_EQ(rec, AudioFormatRec::defaultFormat());
}

TEST_F(AudioFormatFile, RoundTripsInAnyLetterCaseWhateverTheCurrentFolder)
{
    const AudioFormatRec saved{"PCM", "44100 Hz; 16 bit; Mono", WaveFormat::pcm(44100, 16, 1)};
    ASSERT_TRUE(SaveAudioFormat(saved));
    // Renaming to another letter case checks that loading finds the file whatever its case.
    ASSERT_TRUE(
        QFile::rename(home.appFolder() + "WAVEFormat.WFT", home.appFolder() + "wavEformat.wft"));
    const QString before = QDir::currentPath();
    // Moving the current folder away checks that the file is found from the app folder and not
    // through a relative path.
    QDir::setCurrent(home.root());
    AudioFormatRec loaded;
    EXPECT_TRUE(LoadAudioFormat(loaded));
    QDir::setCurrent(before);
    EXPECT_EQ(loaded, saved);
    // Loading does not recreate the file under its saved spelling.
    EXPECT_FALSE(QFile::exists(home.appFolder() + "WAVEFormat.WFT"));
}

// Earlier versions stored the rate as "44,100 kHz", which reads as 44 MHz: it loads in Hz.
TEST_F(AudioFormatFile, AFormerNameInKilohertzLoadsWithTheRateInHertz)
{
    AudioFormatRec saved{"PCM", "44,100 kHz; 16 bit; Mono", WaveFormat::pcm(44100, 16, 1)};
    ASSERT_TRUE(SaveAudioFormat(saved));
    AudioFormatRec loaded;
    ASSERT_TRUE(LoadAudioFormat(loaded));
    // The label joins the type name and the format name with "; ", and the kilohertz form comes
    // back as "44100 Hz".
    EXPECT_EQ(loaded.label(), "PCM; 44100 Hz; 16 bit; Mono");

    saved.AudioFormatName = "my own name";
    ASSERT_TRUE(SaveAudioFormat(saved));
    ASSERT_TRUE(LoadAudioFormat(loaded));
    EXPECT_EQ(loaded.AudioFormatName, "my own name") << "a name of another kind stays";
}

TEST_F(AudioFormatFile, UnusableFormatsLoadAsTheDefault)
{
    struct Case {
        const char *what;
        int offset;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"format tag 2", 176, QByteArray::fromHex("0200")},
        {"zero channels", 178, QByteArray::fromHex("0000")},
        {"three channels", 178, QByteArray::fromHex("0300")},
        {"4000 Hz", 180, QByteArray::fromHex("a00f0000")},
        {"96000 Hz", 180, QByteArray::fromHex("00770100")},
        {"wrong byte rate", 184, QByteArray::fromHex("00000000")},
        {"zero block align", 188, QByteArray::fromHex("0000")},
        {"24 bits", 190, QByteArray::fromHex("1800")},
        {"extra bytes over the room", 192, QByteArray::fromHex("0702")},
        {"short file", 455, QByteArray()},
    };
    // Each case starts from the default's own image and changes one field, or cuts the file short,
    // so only that change can make the load fail.
    const QByteArray good = AudioFormatRec::defaultFormat().toBytes();
    for (const Case &c : cases) {
        QByteArray bytes = good;
        // An empty patch marks the truncation case: offset 455 leaves one byte fewer than the 456
        // needed.
        if (c.bytes.isEmpty())
            bytes.truncate(c.offset);
        else
            bytes.replace(c.offset, c.bytes.size(), c.bytes);
        home.writeFile("WAVEFormat.WFT", bytes);
        AudioFormatRec rec;
        rec.format = WaveFormat::pcm(8000, 8, 1);
        EXPECT_FALSE(LoadAudioFormat(rec)) << c.what;
        EXPECT_EQ(rec, AudioFormatRec::defaultFormat()) << c.what;
    }
    // One byte too many also fails, so the file must be exactly 456 bytes.
    home.writeFile("WAVEFormat.WFT", good + "x");
    AudioFormatRec rec;
    EXPECT_FALSE(LoadAudioFormat(rec)) << "longer file";
}

// The name is "KV_" followed by the date and the time, with every field zero-padded, so 03:04:05
// becomes 030405 and not 345.
TEST(DefaultRecordFileName, IsKvAndTheLocalTime)
{
    EXPECT_EQ(DefaultRecordFileName(QDateTime(QDate(2004, 5, 19), QTime(14, 30, 5))),
              "KV_2004_05_19_143005");
    EXPECT_EQ(DefaultRecordFileName(QDateTime(QDate(2004, 1, 2), QTime(3, 4, 5))),
              "KV_2004_01_02_030405");
}
