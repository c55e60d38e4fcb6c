/*
 * Checks the chord-shape compiler and the loader of the binary chord table. Both work with fixed
 * 22-byte records: a 15-byte space-padded name, 6 pattern bytes and a code byte. The compiler
 * turns the shipped text source into those records, or rejects a bad line with its number and
 * yields no bytes. The loader reads records from a file, caps them at 70, reports a partly damaged
 * file, restarts its count on each load, and trims names and fits them to 12 characters.
 */
#include "mixer/chords/ChordTable.h"
#include "ChordShapeSource.h"
#include "support/TempAppHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string shippedSource()
{
    // The shape source is read from the source tree through the build-time macro, so the test sees
    // the same text the build compiles.
    std::ifstream in(ZELVIO_SOURCE_DIR "/tools/chord_table/shapes.txt");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

QByteArray record(const char *name, std::initializer_list<int> pattern)
{
    // The name is padded with spaces to 15 bytes, as the record layout needs.
    QByteArray r = QByteArray(name).leftJustified(15, ' ');
    // The pattern is zero-filled, so a pattern with fewer than 6 values leaves zero bytes at its
    // end.
    QByteArray p(6, '\0');
    int i = 0;
    for (int v : pattern)
        p[i++] = char(v);
    // Every record built here ends with code 7, giving 15 + 6 + 1 = 22 bytes.
    return r + p + char(7);
}

} // namespace

TEST(ChordTableSource, ShippedShapesGiveThirteenRecords)
{
    const ChordShapeSource::Result r = ChordShapeSource::compile(shippedSource());
    ASSERT_EQ(r.error, "");
    // The shipped source must give exactly 13 records of 22 bytes each, 286 bytes.
    ASSERT_EQ(r.bytes.size(), 13u * 22u);
    const std::string name(r.bytes.begin(), r.bytes.begin() + 15);
    EXPECT_EQ(name, "Maj            ");
    const std::vector<std::uint8_t> pattern(r.bytes.begin() + 15, r.bytes.begin() + 21);
    EXPECT_EQ(pattern, (std::vector<std::uint8_t>{1, 5, 8, 0, 0, 0}));
    EXPECT_EQ(r.bytes[21], 1);
}

TEST(ChordTableSource, BadLinesAreRefusedByNumber)
{
    struct Case {
        std::string source, error;
    };
    std::string seventyOne;
    for (int i = 0; i < 71; ++i)
        seventyOne += "m\t0 3 7\t1\n";
    const Case cases[] = {
        {"# c\nMaj\t0 4 12\t1\n", "line 2: interval 12 is above 11"},
        {"x\t0 1 2 3 4 5 6\t1\n", "line 1: a shape has 1 to 6 intervals"},
        {"x\t\t1\n", "line 1: a shape has 1 to 6 intervals"},
        {"x\t0 4 3\t1\n", "line 1: intervals must rise from 0"},
        {"x\t2 4\t1\n", "line 1: intervals must rise from 0"},
        {"sixteen-letters!\t0 4\t1\n", "line 1: the name must have 1 to 15 characters"},
        {"d\xc3\xa9m\t0 3\t1\n", "line 1: the name must be plain ASCII"},
        {"m\t0 3 7\t256\n", "line 1: the code must be a number 0..255"},
        {seventyOne, "line 71: more than 70 shapes"},
    };
    for (const Case &c : cases) {
        const ChordShapeSource::Result r = ChordShapeSource::compile(c.source);
        EXPECT_EQ(r.error, c.error) << c.source;
        // A refused source yields no bytes at all, not the records before the bad line.
        EXPECT_TRUE(r.bytes.empty());
    }
}

TEST(ChordTableLoading, DamagedFileKeepsItsWholeRecordsUpToSeventy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Chords.bin");
    QByteArray bytes;
    for (int i = 0; i < 71; ++i)
        bytes += record("m7", {1, 4, 8, 11});
    // The 10 bytes after 71 whole records are too few for a 23rd-byte-aligned record, so the file
    // counts as damaged.
    bytes += QByteArray(10, 'x');
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    ChordTable table;
    EXPECT_EQ(table.load(path), ChordTable::Load::Damaged);
    // Of the 71 whole records only 70 are kept.
    EXPECT_EQ(table.ChordCount(), 70);
    EXPECT_EQ(table.load(path), ChordTable::Load::Damaged); // loading again starts from 0
    EXPECT_EQ(table.ChordCount(), 70);

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // One record plus 5 stray bytes: the single whole record is kept and the load still reports
    // damage.
    f.write(record("m", {1, 4, 8}) + QByteArray(5, 'x'));
    f.close();
    EXPECT_EQ(table.load(path), ChordTable::Load::Damaged);
    EXPECT_EQ(table.ChordCount(), 1);
}

TEST(ChordTableLoading, MissingFileGivesEmptyTableAndNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Chords.bin");
    ChordTable table;
    // The shape set beforehand shows that a missing file empties the table rather than keeping
    // earlier shapes.
    table.setShapes({ChordTable::makeShape("m", {0, 3, 7})});
    EXPECT_EQ(table.load(path), ChordTable::Load::Missing);
    EXPECT_EQ(table.ChordCount(), 0);
    // Loading a missing file does not create it.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ChordTableLoading, NamesAreTrimmedThenFittedToTwelve)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Chords.bin");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(record("  m7", {1, 4, 8, 11}) + record("abcdefghijklmno", {1}));
    f.close();
    ChordTable table;
    EXPECT_EQ(table.load(path), ChordTable::Load::Loaded);
    ASSERT_EQ(table.ChordCount(), 2);
    // Shapes are numbered from 1, and "  m7" loses its leading spaces, then is padded to 12
    // characters.
    EXPECT_EQ(table.shape(1).Name, "m7          ");
    // A 15-letter name is cut to its first 12 letters.
    EXPECT_EQ(table.shape(2).Name, "abcdefghijkl");
    EXPECT_EQ(table.shape(1).Pattern, QByteArray("\x01\x04\x08\x0b\x00\x00", 6));
    EXPECT_EQ(table.shape(1).Code, 7);
}
