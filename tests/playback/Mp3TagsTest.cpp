/*
 * Checks how Mp3Tags reads the ID3 fields and the Lyrics3 block at the end of MP3 bytes. Each test
 * builds the bytes with Mp3TagWriter, starting from the fully tagged writer of tagged(), and then
 * changes one part. Most tests write the bytes to a temporary file and go through Mp3Tags::read.
 * The picture test calls Mp3Tags::parse on the bytes in memory instead. The checks cover the
 * fields, infoText and infoBoxText, the lyrics flags, the pictures, and how a damaged block is
 * handled.
 */
#include "playback/media/Mp3Tags.h"
#include "support/Mp3TagWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tags as read from a file holding `bytes`.
Mp3Tags readFile(const QByteArray &bytes)
{
    // The directory and its file are removed when `dir` goes out of scope, so Mp3Tags::read must
    // run inside this function, before the return completes.
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mp3");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    return Mp3Tags::read(path);
}

// Every ID3 field is set, so the text each test expects is fixed unless the test changes a field.
Mp3TagWriter tagged()
{
    Mp3TagWriter w;
    w.title = "Song";
    w.artist = "Singer";
    w.album = "Album";
    w.year = "1999";
    w.comment = "Note";
    return w;
}

// Each line of infoText and infoBoxText ends with CR LF.
const QString CrLf = "\r\n";

} // namespace

TEST(Mp3Tags, Id3FieldsAreCutAtTheirFirstNulAndListedInOrder)
{
    Mp3TagWriter w = tagged();
    // The (data, size) constructor keeps the embedded NUL and the "junk" after it, so the reader,
    // not the constructor, has to cut the title at the NUL.
    w.title = QByteArray("Song\0junk", 9);
    const Mp3Tags tags = readFile(w.bytes());
    EXPECT_EQ(tags.title, "Song");
    // The lines come in a fixed order (Title, Album, Year, Artist, Info), not the order in which
    // the writer sets them.
    EXPECT_EQ(tags.infoText(), "Title: Song" + CrLf + "Album: Album" + CrLf + "Year: 1999" + CrLf +
                                   "Artist: Singer" + CrLf + "Info: Note" + CrLf);
    // The byte count less 127 is the 1-based offset of the first byte of a 128-byte tag that ends
    // the file.
    EXPECT_EQ(tags.tagPosition(), w.bytes().size() - 127);

    // A year that starts with NUL reads as empty, and an empty field gets no line at all.
    w.year = QByteArray("\0"
                        "999",
                        4);
    EXPECT_FALSE(readFile(w.bytes()).infoText().contains("Year"));
}

// ETT, EAR, EAL and INF replace title, artist, album and comment, and AUT adds an Author line
// before Info. Year has no Lyrics3 field here, so it stays 1999.
TEST(Mp3Tags, Lyrics3FieldsOverrideAndExtendTheTag)
{
    Mp3TagWriter w = tagged();
    w.endMark = "lyrics200"; // the end mark is compared without case
    w.fields = {Mp3TagWriter::field("IND", "10"),          Mp3TagWriter::field("ETT", "Long Title"),
                Mp3TagWriter::field("EAR", "Long Artist"), Mp3TagWriter::field("EAL", "Long Album"),
                Mp3TagWriter::field("INF", "Long Info"),   Mp3TagWriter::field("AUT", "Writer")};
    const Mp3Tags tags = readFile(w.bytes());
    EXPECT_EQ(tags.infoText(), "Title: Long Title" + CrLf + "Album: Long Album" + CrLf +
                                   "Year: 1999" + CrLf + "Artist: Long Artist" + CrLf +
                                   "Author: Writer" + CrLf + "Info: Long Info" + CrLf);
    EXPECT_TRUE(tags.hasLyrics);
    EXPECT_FALSE(tags.timedLyrics);

    // The IND value "10" gives lyrics without time stamps, and "11" gives lyrics with them.
    w.fields[0] = Mp3TagWriter::field("IND", "11");
    const Mp3Tags both = readFile(w.bytes());
    EXPECT_TRUE(both.hasLyrics && both.timedLyrics);
}

TEST(Mp3Tags, TheInformationBoxSaysNoInfoWithoutATagAndCountsTheLyrics)
{
    EXPECT_EQ(readFile(QByteArray(100, 'x')).infoBoxText(), "No Info");
    Mp3TagWriter untagged = tagged();
    untagged.id3 = false;
    EXPECT_EQ(readFile(untagged.bytes()).infoBoxText(), "No Info");

    Mp3TagWriter w = tagged();
    w.fields = {Mp3TagWriter::field("IND", "11"),
                Mp3TagWriter::field("LYR", QByteArray(1234, 'a'))};
    const QString box = readFile(w.bytes()).infoBoxText();
    EXPECT_TRUE(box.startsWith("Title: Song" + CrLf)) << box.toStdString();
    // A blank line separates the fields from the lyrics line, which counts the 1234 LYR characters
    // and notes the time stamps that IND "11" asks for.
    EXPECT_TRUE(box.endsWith(CrLf + CrLf + "LYRICS!: 1234 Char (Time Stamp)" + CrLf))
        << box.toStdString();
}

TEST(Mp3Tags, TheLyricsAndPicturesOfTheBlockAreKept)
{
    Mp3TagWriter w = tagged();
    w.fields = {Mp3TagWriter::field("LYR", "[00:01.00]Hi"),
                Mp3TagWriter::field("IMG", "pic.jpg||x||00:05.00\r\n/abs/b.png||y\r\nc.png")};
    const Mp3Tags tags = Mp3Tags::parse(w.bytes(), w.bytes().size(), "/s/");
    EXPECT_EQ(tags.lyrics, "[00:01.00]Hi");
    ASSERT_EQ(tags.pictures.size(), 3);
    EXPECT_EQ(tags.pictures[0].file, "/s/pic.jpg");
    EXPECT_EQ(tags.pictures[0].timeMs, 5000);
    EXPECT_EQ(tags.pictures[1].file, "/abs/b.png");
    EXPECT_EQ(tags.pictures[1].timeMs, 0);
    EXPECT_EQ(tags.pictures[2].file, "/s/c.png");
}

TEST(Mp3Tags, ADamagedBlockGivesNoLyrics3FieldsAndKeepsTheTag)
{
    // The ETT field carries "Other". The title staying "Song" shows that a damaged block is
    // dropped as a whole, ETT included.
    const QByteArray ett = Mp3TagWriter::field("ETT", "Other");
    struct Case {
        const char *name;
        QByteArray sizeText;
        QList<QByteArray> fields;
    };
    // An empty sizeText leaves the writer's own block size in place. The last three cases damage a
    // single field inside an otherwise valid block: the field size is not digits, it claims 99
    // bytes where 5 follow, or only two header bytes are left.
    const Case cases[] = {
        {"size not digits", "12a456", {ett}},
        {"block before the file", "999999", {ett}},
        {"field size not digits", "", {ett, "LYR00x12abcdefghijkl"}},
        {"field past the block", "", {ett, "LYR00099short"}},
        {"field header cut", "", {ett, "LY"}},
    };
    for (const Case &c : cases) {
        Mp3TagWriter w = tagged();
        w.sizeText = c.sizeText;
        w.fields = c.fields;
        const Mp3Tags tags = readFile(w.bytes());
        EXPECT_EQ(tags.title, "Song") << c.name;
        EXPECT_EQ(tags.artist, "Singer") << c.name;
        EXPECT_FALSE(tags.hasLyricsField) << c.name;
    }
}
