/*
 * Tests the command-line helpers ParseCommandFiles and JoinCommandLine and the hand-over steps of
 * HandedOverSongs. FakeNeighbours stands in for the library and logs each call. The cases show
 * where names holding blanks are split, which names are counted and which are booked.
 */
#include "core/commandline/CommandLine.h"
#include "core/commandline/HandedOverSongs.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeLibrary.h"
#include "support/fakes/FakeNeighbours.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(ParseCommandFiles, SplitsNamesAtBlanksBeforeAPathAfterAnExtension)
{
    struct Case {
        QString text;
        int count;
        QStringList booked;
    };
    // A blank ends a name only when an extension comes before it and a path follows it. In "/My
    // Songs/x /y.kar" the part before the blank, "x", has no extension, so one name results.
    // "/readme" has no extension and counts 0.
    const Case cases[] = {
        {"/My Songs/Song one.kar", 1, {"/My Songs/Song one.kar"}},
        {"/x/v1.2 remix.kar", 1, {"/x/v1.2 remix.kar"}},
        {"/a.kar /b.mid", 2, {"/a.kar", "/b.mid"}},
        {"/My Songs/x /y.kar", 1, {"/My Songs/x /y.kar"}},
        {"/s/a b.kar /t u/c.mid /v.rmi", 3, {"/s/a b.kar", "/t u/c.mid", "/v.rmi"}},
        {"", 0, {}},
        {"/readme", 0, {}},
    };
    for (const Case &c : cases) {
        FakeNeighbours fakes;
        QString text = c.text;
        // The second argument books the names and the third cleans the text, as the next tests
        // show.
        EXPECT_EQ(ParseCommandFiles(text, true, false), c.count) << c.text.toStdString();
        EXPECT_EQ(fakes.library.booked, c.booked) << c.text.toStdString();
    }
}

TEST(ParseCommandFiles, CountingAloneBooksNothing)
{
    FakeNeighbours fakes;
    QString text = "/a.kar /b.mid";
    EXPECT_EQ(ParseCommandFiles(text, false, false), 2);
    EXPECT_TRUE(fakes.log.calls.isEmpty());
}

TEST(ParseCommandFiles, CleanFlagTurnsNulsIntoBlanksInPlace)
{
    FakeNeighbours fakes;
    // The inner NUL becomes a blank and the two trailing NULs disappear.
    QString text = QString("/a.kar") + QChar(0) + "/b.kar" + QChar(0) + QChar(0);
    EXPECT_EQ(ParseCommandFiles(text, true, true), 2);
    EXPECT_EQ(text, "/a.kar /b.kar");
    EXPECT_EQ(fakes.library.booked, QStringList({"/a.kar", "/b.kar"}));
}

TEST(ParseCommandFiles, NameOfUnknownTypeIsCountedButNotBooked)
{
    FakeNeighbours fakes;
    QString text = "/readme.txt";
    // A name with an unknown extension adds to the count but never reaches BookSong.
    EXPECT_EQ(ParseCommandFiles(text, true, false), 1);
    EXPECT_TRUE(fakes.log.starting("BookSong").isEmpty());
}

TEST(ParseCommandFiles, RefusedBookingStopsAndIsNotCounted)
{
    FakeNeighbours fakes;
    // With refuseBooking set to 1, /b.kar is tried and refused. Parsing stops there, /c.kar is
    // never tried, and only /a.kar counts.
    fakes.library.refuseBooking = 1;
    QString text = "/a.kar /b.kar /c.kar";
    EXPECT_EQ(ParseCommandFiles(text, true, false), 1);
    EXPECT_EQ(fakes.log.starting("BookSong"), QStringList({"BookSong /a.kar", "BookSong /b.kar"}));
}

// Made without a look at the files: a folder on a server that stopped answering holds no start.
TEST(JoinCommandLine, RelativeNamesWithAnExtensionBecomeAbsolute)
{
    const QString folder = "/songs";
    // Relative names with an extension are joined to the folder whether the file exists or not;
    // /queue and demo have none and stay as they are.
    EXPECT_EQ(JoinCommandLine({"/queue", "a.kar", "missing.kar", "demo"}, folder),
              "/queue " + folder + "/a.kar " + folder + "/missing.kar demo");
    EXPECT_EQ(JoinCommandLine({}, folder), "");
}

TEST(HandOverSteps, QueuePrefixAndOneCharacterAreDroppedAndOnlyExistingFilesBooked)
{
    TempAppHome home;
    const QString a = home.root() + "/a.kar";
    const QString b = home.root() + "/b.mid";
    const QString text = home.root() + "/notes.txt";
    for (const QString &path : {a, b, text})
        QFile(path).open(QIODevice::WriteOnly);

    struct Case {
        QString item;
        QStringList booked;
    };
    // "/queue " or "/QUEUE" plus any one character is dropped. Missing files and unknown types are
    // skipped, and the text !!STOPPETE!! books nothing.
    const Case cases[] = {
        {"/queue " + a, {a}},
        {"/QUEUEX" + a, {a}},
        {a + " " + b, {a, b}},
        {a, {a}}, // booked, never played
        {home.root() + "/missing.kar " + text + " " + b, {b}},
        {"!!STOPPETE!!", {}},
    };
    for (const Case &c : cases) {
        FakeNeighbours fakes;
        HandedOverSongs handOver;
        handOver.lblDDE_Change(c.item);
        EXPECT_EQ(fakes.library.booked, c.booked) << c.item.toStdString();
        // Handed-over songs are only booked; PlaySong is never called.
        EXPECT_TRUE(fakes.log.starting("PlaySong").isEmpty());
    }
}
