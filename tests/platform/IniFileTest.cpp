/*
 * Tests IniFile on real files. Reads match sections and keys without case, take the first match
 * and see the file as it is now. Writes change only a value's bytes, or add a missing key or
 * section, and they keep line ends and bytes that are not UTF-8. After a failure or refused input
 * the file stays exactly as it was. writeStrings and IniFile::Batch gather several writes into one
 * save, which must equal the same single writes done in order.
 */
#include "platform/IniFile.h"
#include "support/FileBytes.h"
#include "support/ReadOnlyFile.h"
#include "support/SmallFileSystem.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <future>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

// A key with blanks around it is still found, and a value keeps its trailing blanks, as "AB  "
// shows.
TEST(IniFile, ReadsSectionsAndKeysWithoutCaseAndKeepsTrailingBlanks)
{
    TempAppHome home;
    QString path =
        home.writeFile("ZELVIO.INI", "; comment\r\n[options]\r\n timeload = 9\r\n"
                                     "ShortCuts=AB  \r\nTimeLoad=3\r\n[Setup]\r\nLanguage=1\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readInt("OPTIONS", "TimeLoad", 4), 9); // the first of two keys wins
    EXPECT_EQ(ini.readString("Options", "SHORTCUTS", "x"), QString("AB  "));
    EXPECT_EQ(ini.readInt("SETUP", "language", -1), 1);
    EXPECT_EQ(ini.readInt("SETUP", "Missing", -1), -1);
    EXPECT_EQ(ini.readString("Nope", "Language", "def"), "def");
    // With 2 as the last argument only "AB" of "AB  " comes back.
    EXPECT_EQ(ini.readString("options", "shortcuts", "", 2), "AB");
}

// Leading blanks and one sign are read, digits are taken up to the first other character, and no
// digit gives 0, so "1 2" gives 1 and "-" gives 0.
TEST(IniFile, ParsesLeadingIntegers)
{
    struct Case {
        const char *text;
        qint64 value;
    } cases[] = {{"12abc", 12}, {"abc", 0}, {"  -7", -7}, {"+5", 5}, {"", 0}, {"-", 0}, {"1 2", 1}};
    for (const Case &c : cases)
        EXPECT_EQ(IniFile::parseLeadingInt(c.text), c.value) << c.text;
}

// A missing file reads as empty: each read gives its default, and no lines are held.
TEST(IniFile, MissingFileGivesDefaults)
{
    TempAppHome home;
    IniFile ini(home.appFolder() + "none.ini");
    EXPECT_EQ(ini.readInt("A", "B", 42), 42);
    EXPECT_EQ(ini.readString("A", "B", "x"), "x");
    EXPECT_TRUE(ini.lines().isEmpty());
}

// A named pipe with no writer and a folder at the file's path both give the default on read and
// refuse a write. The read must come back and not wait in the pipe's open.
TEST(IniFile, APipeOrAFolderIsNeitherReadNorWritten)
{
    TempAppHome home;
    const QString pipe = home.appFolder() + "Pipe.KDT";
    QDir().mkpath(home.appFolder());
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : {pipe, home.appFolder()}) {
        // With no writer on the pipe an open would wait for ever: the read must come back.
        auto read = std::async(std::launch::async,
                               [path] { return IniFile(path).readString("OPTIONS", "Key", "x"); });
        const bool answered = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // The future from std::async waits in its destructor, so a hung reader would keep the test
        // from ending; opening the pipe for writing without blocking lets that reader's open
        // finish.
        if (!answered) // let the waiting reader go, so the test can end
            ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK));
        ASSERT_TRUE(answered) << path.toStdString();
        EXPECT_EQ(read.get(), "x");
        EXPECT_FALSE(IniFile(path).writeString("OPTIONS", "Key", "y")) << path.toStdString();
    }
    EXPECT_FALSE(QFileInfo(pipe).isFile()); // still the pipe, not replaced by a file
}

// Only "1" turns into "2". The comment, the key's lower case, the blanks in "Other = x ", the
// blank line and each CRLF stay byte for byte.
TEST(IniFile, WriteChangesOnlyTheValue)
{
    TempAppHome home;
    const QByteArray before =
        "; keep me\r\n[setup]\r\nlanguage=1\r\nOther = x \r\n\r\n[OPTIONS]\r\nA=1\r\n";
    QString path = home.writeFile("ZELVIO.INI", before);
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString("SETUP", "Language", "2"));
    QByteArray expected = before;
    expected.replace("language=1", "language=2");
    EXPECT_EQ(readAll(path), expected);
}

// A missing key goes after the last key of its section and before the blank line, and "a" finds
// [A]. A missing section is appended at the end with CRLF line ends.
TEST(IniFile, WriteAddsMissingKeysAndSections)
{
    TempAppHome home;
    QString path = home.writeFile("ZELVIO.INI", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString("a", "z", "3"));
    ASSERT_TRUE(ini.writeString("C", "w", "4"));
    EXPECT_EQ(readAll(path), QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n"));
}

// A 40-character value that ends in blanks comes back whole, so neither the write nor the read
// trims it.
TEST(IniFile, ValueWithTrailingBlanksRoundTrips)
{
    TempAppHome home;
    IniFile ini(home.appFolder() + "ZELVIO.INI");
    const QString shortcuts = "PHWFNASROIVTKMBE    -+DYG     CL   Q    ";
    ASSERT_EQ(shortcuts.size(), 40);
    ASSERT_TRUE(ini.writeString("OPTIONS", "ShortCuts", shortcuts));
    EXPECT_EQ(ini.readString("OPTIONS", "ShortCuts", ""), shortcuts);
}

// A folder at the file's path makes the write return false; so does a file inside a folder without
// write permission, which also keeps its old bytes.
TEST(IniFile, FailedWriteReportsFailureAndKeepsNothingHalfWritten)
{
    TempAppHome home;
    QDir().mkpath(home.appFolder() + "ZELVIO.INI"); // a folder holds the file's name
    IniFile ini(home.appFolder() + "ZELVIO.INI");
    EXPECT_FALSE(ini.writeString("SETUP", "Language", "2"));

    QString path = home.writeFile("ro/ZELVIO.INI", "[SETUP]\nLanguage=1\n");
    QFile::setPermissions(home.appFolder() + "ro", QFile::ReadOwner | QFile::ExeOwner);
    IniFile readOnly(path);
    if (!QFileInfo(home.appFolder() + "ro").isWritable()) { // root may write anyway
        EXPECT_FALSE(readOnly.writeString("SETUP", "Language", "2"));
        EXPECT_EQ(readAll(path), QByteArray("[SETUP]\nLanguage=1\n"));
    }
    // Write permission comes back so that the folder's contents can be deleted along with the
    // temporary home.
    QFile::setPermissions(home.appFolder() + "ro",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// On a 64 KiB tmpfs filled by a second file there is no room for the new content. The failed write
// must leave the old bytes, so the file may not be emptied before the new content is stored.
TEST(IniFile, AWriteToAFullDiskLeavesTheFileAsItWas)
{
    SmallFileSystem disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QByteArray before = "[SETUP]\nLanguage=1\n";
    const QString path = TempAppHome::writeFileAt(disk.path() + "/ZELVIO.INI", before);
    TempAppHome::writeFileAt(disk.path() + "/filler", QByteArray(64 * 1024, 'x'));
    EXPECT_FALSE(IniFile(path).writeString("SETUP", "Language", "2"));
    EXPECT_EQ(readAll(path), before);
}

TEST(IniFile, WriteKeepsBytesThatAreNotUtf8)
{
    TempAppHome home;
    // An older file may hold Latin-1 text; the write must neither re-encode nor shift it.
    const QByteArray before = "[OPTIONS]\r\nKaraokeFont=Caf\xE9\r\nKaraokeRows=2\r\n";
    QString path = home.writeFile("ZELVIO.INI", before);
    IniFile ini(path);
    // Both replaced values keep their CRLF line ends, and in the second file a non-UTF-8 value
    // survives a write to another key.
    ASSERT_TRUE(ini.writeString("OPTIONS", "KaraokeFont", "Arial"));
    ASSERT_TRUE(ini.writeString("OPTIONS", "KaraokeRows", "3"));
    EXPECT_EQ(readAll(path), QByteArray("[OPTIONS]\r\nKaraokeFont=Arial\r\nKaraokeRows=3\r\n"));

    const QByteArray other = "[A]\r\nx=\xE9t\xE9\r\ny=1\r\n";
    path = home.writeFile("other.ini", other);
    ASSERT_TRUE(IniFile(path).writeString("A", "y", "2"));
    EXPECT_EQ(readAll(path), QByteArray("[A]\r\nx=\xE9t\xE9\r\ny=2\r\n"));
}

// The write has to carry over the rest of the file, so a file that can be written but not read is
// refused. The test is skipped for a user who can read it anyway.
TEST(IniFile, WriteRefusesAFileItCannotRead)
{
    TempAppHome home;
    const QByteArray before = "[SETUP]\nLanguage=1\n[OPTIONS]\nTimeLoad=5\n";
    QString path = home.writeFile("ZELVIO.INI", before);
    QFile::setPermissions(path, QFile::WriteOwner);
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running as a user who reads every file";
    EXPECT_FALSE(IniFile(path).writeString("SETUP", "Language", "2"));
    // Read permission comes back so that the unchanged bytes can be compared.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readAll(path), before);
}

TEST(IniFile, ReadsTheFirstSectionOfANameAndSkipsWhatIsNoKey)
{
    TempAppHome home;
    const QString path = home.writeFile(
        "ZELVIO.INI", "orphan=1\r\n[A]\r\nx=1\r\n; y=2\r\n[B] ; note\r\ny=3\r\nnot a key\r\n"
                      "k=[a]\r\n[a]\r\nx=9\r\nz=4\r\n[ \xC3\x84rger ]\r\nk=\xC3\xA9=2\r\n"
                      "[open\r\nw=5\n \t[C]\r\nc=6");
    const IniFile ini(path);
    struct Case {
        const char *section;
        const char *key;
        std::optional<QString> value;
    } cases[] = {
        {"A", "x", "1"},              // a later section of the same name is not read
        {"A", "z", std::nullopt},     // nor are its keys
        {"A", "y", std::nullopt},     // a comment line
        {"", "orphan", std::nullopt}, // before any section
        {"B", "y", "3"},              // text after the header's "]"
        {"\xC3\xA4rger", "K", QString::fromUtf8("\xC3\xA9=2")}, // names without case, beyond ASCII
        {"\xC3\xA4rger", "w", "5"}, // "[open" is no header: "w" is a key of the section above
        {"\xC3\xA4rger", "[open", std::nullopt},
        {"B", "k", "[a]"}, // a "[" after the start of a line opens no section
        {"c", "C", "6"},   // blanks before a header, and the last line without a line end
    };
    for (const Case &c : cases) {
        const QString section = QString::fromUtf8(c.section);
        // hasKey agrees with the read: a key counts only where readString returns its value rather
        // than the default.
        EXPECT_EQ(ini.hasKey(section, c.key), c.value.has_value()) << c.section << " " << c.key;
        EXPECT_EQ(ini.readString(section, c.key, "def"), c.value.value_or("def"))
            << c.section << " " << c.key;
    }
}

TEST(IniFile, ReadSeesAFileChangedInPlace)
{
    TempAppHome home;
    const QString path = home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=1\n");
    const IniFile ini(path);
    ASSERT_EQ(ini.readInt("SETUP", "Language", -1), 1);
    // Same size, same inode, within the same second: only the bytes tell.
    home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=2\n");
    // The same IniFile object returns the new value after the change, and the default once the
    // file is removed, so nothing read earlier outlives a change on disk.
    EXPECT_EQ(ini.readInt("SETUP", "Language", -1), 2);
    QFile::remove(path);
    EXPECT_EQ(ini.readInt("SETUP", "Language", -1), -1);
}

TEST(IniFile, SeveralKeysInOneSaveWriteWhatSingleWritesWouldWrite)
{
    // "x" and "X" name the same key, so the later 8 wins. The files cover CRLF lines, a last line
    // without a line end, an empty file and a section written in lower case.
    const QList<IniFile::KeyValue> values{{"x", "7"}, {"New", "a b "}, {"X", "8"}};
    const QByteArray files[] = {"[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "[B]\ny=2", "", "[a]\nx=1"};
    for (const QByteArray &before : files) {
        TempAppHome home;
        const QString one = home.writeFile("one.ini", before);
        const QString many = home.writeFile("many.ini", before);
        for (const IniFile::KeyValue &kv : values)
            ASSERT_TRUE(IniFile(one).writeString("A", kv.first, kv.second));
        ASSERT_TRUE(IniFile(many).writeStrings("A", values));
        EXPECT_EQ(readAll(many), readAll(one)) << before.constData();
    }
    TempAppHome home;
    const QString missing = home.appFolder() + "new.ini";
    ASSERT_TRUE(IniFile(missing).writeStrings("A", values));
    // A missing file is created holding only section A. The key keeps the spelling of its first
    // write, "x", although the value 8 came from "X".
    EXPECT_EQ(readAll(missing), QByteArray("[A]\r\nx=8\r\nNew=a b \r\n"));
}

TEST(IniFile, SeveralKeysThatCannotBeWrittenLeaveTheFileWhole)
{
    TempAppHome home;
    const QByteArray before = "[A]\nx=1\n";
    const QString path = home.writeFile("ZELVIO.INI", before);
    const ReadOnlyFile readOnly(path);
    if (!readOnly.active())
        GTEST_SKIP() << "no way to make a file read-only here";
    // Neither key may be written on its own; a read-only file leaves the bytes exactly as they
    // were.
    EXPECT_FALSE(IniFile(path).writeStrings("A", {{"x", "2"}, {"y", "3"}}));
    EXPECT_EQ(readAll(path), before);
}

TEST(IniFile, BatchWritesWhatSingleWritesWouldWriteInOneSave)
{
    TempAppHome home;
    const QByteArray before = "[OPTIONS]\r\nTimeload=5\r\n\r\n[CHORUS]\r\nLSB=1\r\n";
    const QString one = home.writeFile("one.ini", before);
    const QString many = home.writeFile("many.ini", before);
    IniFile single(one);
    ASSERT_TRUE(single.writeInt("OPTIONS", "Timeload", 3));
    ASSERT_TRUE(single.writeBool("CHORUS", "Emulator", true));
    ASSERT_TRUE(single.writeString("VideoCapture", "AudioEncoder", "lame"));
    ASSERT_TRUE(single.writeBool("options", "AutoStart", false));

    IniFile file(many);
    // The four writes cross sections, and "options" names the same section as "OPTIONS". The batch
    // touches the disk only at commit, which also empties it.
    IniFile::Batch batch(file);
    batch.writeInt("OPTIONS", "Timeload", 3);
    batch.writeBool("CHORUS", "Emulator", true);
    batch.writeString("VideoCapture", "AudioEncoder", "lame");
    batch.writeBool("options", "AutoStart", false);
    EXPECT_EQ(readAll(many), before) << "nothing is written before the commit";
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(readAll(many), readAll(one));
    EXPECT_TRUE(batch.isEmpty());
}

TEST(IniFile, BatchThatCannotBeSavedReportsItAndLeavesTheFileWhole)
{
    TempAppHome home;
    QDir().mkpath(home.appFolder() + "ZELVIO.INI"); // a folder holds the file's name
    IniFile blocked(home.appFolder() + "ZELVIO.INI");
    IniFile::Batch batch(blocked);
    batch.writeInt("OPTIONS", "Timeload", 3);
    // A folder at the file's path makes commit return false.
    EXPECT_FALSE(batch.commit());

    const QByteArray before = "[A]\nx=1\n";
    const QString path = home.writeFile("ro.ini", before);
    const ReadOnlyFile readOnly(path);
    if (!readOnly.active())
        GTEST_SKIP() << "no way to make a file read-only here";
    IniFile file(path);
    IniFile::Batch second(file);
    second.writeString("A", "x", "2");
    second.writeString("B", "y", "3");
    // The first write would change an existing key and the second would add a section; the
    // read-only file fails both as one and keeps its bytes.
    EXPECT_FALSE(second.commit());
    EXPECT_EQ(readAll(path), before);
}

// A CR or LF in a section, key or value, a "]" in a section name or an "=" in a key could start a
// new line, section or key. Each such write is refused whole and flagged by lastWriteRefused.
TEST(IniFile, WriteThatWouldChangeTheFileStructureIsRefusedWhole)
{
    TempAppHome home;
    const QByteArray before = "[DATABASE]\r\nCurDir=/songs/\r\n[OPTIONS]\r\nKaraokeRows=3\r\n";
    const QString path = home.writeFile("ZELVIO.INI", before);
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"DATABASE", "CurDir", "/tmp/x\n[OPTIONS]\nKaraokeRows=9\n"},
        {"DATABASE", "CurDir", "/tmp/x\r[OPTIONS]"},
        {"DATABASE", "CurDir", "/tmp/x\r\n"},
        {"DATA\nBASE", "CurDir", "/tmp"},
        {"OPTIONS]x", "CurDir", "/tmp"},
        {"DATABASE", "Cur\nDir", "/tmp"},
        {"DATABASE", "KaraokeRows=9\nx", "1"},
    };
    for (const Case &c : cases) {
        IniFile ini(path);
        EXPECT_FALSE(ini.writeString(c.section, c.key, c.value)) << c.value;
        EXPECT_TRUE(ini.lastWriteRefused()) << c.value;
        // One refused pair spoils the group: writeStrings and the batch write none of their valid
        // keys either, so the file stays as before.
        EXPECT_FALSE(ini.writeStrings(c.section, {{"Other", "1"}, {c.key, c.value}})) << c.value;
        IniFile::Batch batch(ini);
        batch.writeString("SETUP", "Language", "2");
        batch.writeString(c.section, c.key, c.value);
        EXPECT_FALSE(batch.commit()) << c.value;
        EXPECT_EQ(readAll(path), before) << c.value;
    }
    IniFile ini(path);
    // The KaraokeRows=9 carried inside a value never took effect.
    EXPECT_EQ(ini.readInt("OPTIONS", "KaraokeRows", 0), 3);
    // Blanks, "=", "[" and "]" inside a value stay writable and read back as they were.
    const QString plain = " a=b [OPTIONS] ; c\t";
    ASSERT_TRUE(ini.writeString("DATABASE", "CurDir", plain));
    // An accepted write clears the refused flag again, and the value's leading blank and trailing
    // tab survive the round trip.
    EXPECT_FALSE(ini.lastWriteRefused());
    EXPECT_EQ(ini.readString("DATABASE", "CurDir", ""), plain);
}
