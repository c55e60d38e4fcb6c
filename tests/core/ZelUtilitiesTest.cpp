/*
 * Checks the file-type table and the path helpers. InitFileTypes fills FileTypes, rows 1 to
 * FileTypeCount, each with an extension, group, icon index, description and variant letters;
 * GetFileType matches a trimmed name against that table and returns the row or, when asked, the
 * group. The path helpers split at "/" only, and SplitSongPath writes its proposal into the
 * globals PathSongName and PathFolderName.
 */
#include "core/ZelUtilities.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(FileTypes, TableHoldsTheFifteenTypesWithTheirGroupsAndVariants)
{
    InitFileTypes();
    QStringList extensions;
    for (int i = 1; i <= FileTypeCount; ++i)
        extensions << QString(FileTypes[i].Extension);
    EXPECT_EQ(extensions.join(u' '), "MID KAR RMI MP3 WAV WMA AU SND WMV MPG MPE ASF AVI CDA ZIP");
    EXPECT_EQ(FileTypes[1].VariantLetters, QLatin1StringView("I"));
    EXPECT_EQ(FileTypes[3].Description, QLatin1StringView("Riff/Midi sequence"));
    EXPECT_EQ(FileTypes[9].IconIndex, 1);
    EXPECT_EQ(FileTypes[14].IconIndex, 2);
    EXPECT_EQ(FileTypes[15].Group, 0);
    EXPECT_EQ(FileTypes[15].IconIndex, 0);
}

TEST(FileTypes, GetFileTypeClassifiesByExtensionInAnyCase)
{
    // index is the table row and group the result with the second argument true. Midi reaches row
    // 1 through its variant letter I, and rmid, wave and mpeg likewise reach rows 3, 5 and 11;
    // only one extra letter is taken, so mid3 and midi2 fail. A bare extension matches only
    // without a folder, since /Songs/kar gives 0, and a dot in a folder does not count.
    struct Case {
        QString name;
        int index;
        int group;
    } cases[] = {
        {"  /Music/Song.Midi ", 1, 1},
        {"x.rmid", 3, 1},
        {"x.wave", 5, 2},
        {"x.mpeg", 11, 2},
        {"x.mpe", 11, 2},
        {"x.kar", 2, 1},
        {"track01.cda", 14, 2},
        {"x.zip", 15, 0},
        {"/Songs/Loud.MP3", 4, 2},
        {"clip.asf", 12, 2},
        {"mid", 1, 1},
        {"MID", 1, 1},
        {"a\\b.kar", 2, 1}, // "\" is an ordinary character of a Linux file name
        {"readme", 0, 0},
        {"", 0, 0},
        {"song.", 0, 0},
        {"song.mid3", 0, 0},
        {"song.midi2", 0, 0},
        {"song.kari", 0, 0}, // variants belong to their own row only
        {"/My.Songs/readme", 0, 0},
        {"/Songs/kar", 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetFileType(c.name, false), c.index) << c.name.toStdString();
        EXPECT_EQ(GetFileType(c.name, true), c.group) << c.name.toStdString();
    }
}

TEST(Paths, GetExtensionTakesTheTextAfterTheLastDotOfTheFileName)
{
    // Unlike GetFileType, GetExtension does not trim, so " y.Mp3 " keeps its trailing space; a dot
    // in a folder gives no extension.
    const std::pair<QString, QString> cases[] = {
        {"Song.Kar", "Kar"}, {"/a.b/song", ""}, {"song.", ""},          {"", ""},
        {".mid", "mid"},     {"a.b.c", "c"},    {"/x/ y.Mp3 ", "Mp3 "},
    };
    for (const auto &[path, extension] : cases)
        EXPECT_EQ(GetExtension(path), extension) << path.toStdString();
}

TEST(Paths, AddBackslashAppendsOneSeparator)
{
    // "/" is appended only when the path does not already end with it; a backslash is not a
    // separator, so C:\Songs still gets one.
    EXPECT_EQ(AddBackslash(""), "/");
    EXPECT_EQ(AddBackslash("/"), "/");
    EXPECT_EQ(AddBackslash("/Songs"), "/Songs/");
    EXPECT_EQ(AddBackslash("/Songs/"), "/Songs/");
    EXPECT_EQ(AddBackslash("C:\\Songs"), "C:\\Songs/");
}

TEST(Paths, FileNameAndFolderSplitAtTheLastSeparator)
{
    // Both file-name functions must agree; the folder keeps its trailing separator, and a name
    // without "/" has an empty folder.
    struct Case {
        QString path, fileName, folder;
    } cases[] = {
        {"/x/y.mid", "y.mid", "/x/"},
        {"y.mid", "y.mid", ""},
        {"/x/", "", "/x/"},
        {"/", "", "/"},
        {"", "", ""},
        {"a\\b.mid", "a\\b.mid", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FileNameOfPath(c.path), c.fileName) << c.path.toStdString();
        EXPECT_EQ(FileNameOfPathL(c.path), c.fileName) << c.path.toStdString();
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path.toStdString();
    }
}

TEST(SongFolderProposal, SplitSongPathProposesAuthorAndCategory)
{
    // songName is the last component with each word's first letter raised and the rest lowered,
    // spacing and punctuation kept; folderName is the parent component unchanged. A single
    // component under the root gives no folder, and a path with no "/" gives neither.
    struct Case {
        QString path, songName, folderName;
    } cases[] = {
        {"/Karaoke/Rock/the GREY owls/", "The Grey Owls", "Rock"},
        {"/Karaoke/ROCK/the GREY owls", "The Grey Owls", "ROCK"}, // the category keeps its case
        {"/queen", "queen", ""},
        {"/queen/", "queen", ""},
        {"queen", "", ""},
        {"", "", ""},
        {"/Pop/grey  owls", "Grey  Owls", "Pop"},
        {"/Pop/(live) set", "(live) Set", "Pop"},
        {"/Pop/rolling, two blanks, stones", "Rolling, Two Blanks, Stones", "Pop"},
        {"/Pop/élan vital", "Élan Vital", "Pop"},
    };
    for (const Case &c : cases) {
        // Presetting both globals shows that each call overwrites them, also with empty text.
        PathSongName = PathFolderName = "left over";
        SplitSongPath(c.path);
        EXPECT_EQ(PathSongName, c.songName) << c.path.toStdString();
        EXPECT_EQ(PathFolderName, c.folderName) << c.path.toStdString();
    }
}

TEST(SongFolderProposal, LongComponentsAreCutBeforeTheRecasing)
{
    const QString parent = QString("p").repeated(25);
    const QString last = "abcdefghij" + QString("x").repeated(19) + "Y" + QString("z").repeated(10);
    ASSERT_EQ(last.size(), 40);
    // The parent is cut to 20 characters and the last component to 30 before recasing: the 30 kept
    // are abcdefghij, 19 x and Y, so Y is lowered while the ten z are dropped.
    SplitSongPath("/Music/" + parent + "/" + last);
    EXPECT_EQ(PathSongName, "Abcdefghij" + QString("x").repeated(19) + "y");
    EXPECT_EQ(PathFolderName, QString("p").repeated(20));

    // The limits count characters: a character stored in two UTF-16 units is never split.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // U+1D11E, outside the BMP
    // 31 clefs take 62 UTF-16 units; the 30-character limit keeps 30 clefs, which is 60 units, not
    // 30.
    SplitSongPath("/Music/" + clef.repeated(31));
    EXPECT_EQ(PathSongName, clef.repeated(30));
}
