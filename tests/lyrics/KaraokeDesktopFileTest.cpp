/*
 * Checks how KaraokeDesktopFile reads, writes and lists .KDT desktop files. Reading falls back to
 * the KaraokeDesktopLook defaults for a missing file or key, accepts lower-case section and key
 * names, and clamps oversized colours. Writing replaces the whole file with nine keys in a fixed
 * order, ending each line with CRLF. A failed write must leave the old bytes in place. Listing
 * matches the extension without regard to case.
 */
#include "lyrics/KaraokeDesktopFile.h"

#include "support/ReadOnlyFolder.h"
#include "support/TempAppHome.h"

#include <QFile>

#include <climits>

#include <gtest/gtest.h>

namespace {
// Returns an empty array when the file cannot be opened, so a file that went missing compares as
// empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(KaraokeDesktopFile, MissingKeysAndFilesGiveTheDefaults)
{
    TempAppHome home;
    // A non-zero value such as 5 reads as true, so a file holding only this key still equals the
    // default look.
    const QString onlyCentre = home.writeFile("d/c.KDT", "[OPTIONS]\nKaraokeCenteredH=5\n");
    KaraokeDesktopLook expected; // centred both ways, white, black, light red, Arial
    EXPECT_EQ(KaraokeDesktopFile::read(onlyCentre), expected);
    EXPECT_EQ(KaraokeDesktopFile::read(home.appFolder() + "d/missing.KDT"), expected);
    EXPECT_EQ(expected.BackColor, 16777215);
    EXPECT_EQ(expected.PlayColor, 255);
    EXPECT_EQ(expected.FontName, "Arial");

    // The lower-case section and key names are still found. "x" and "abc" read as 0, and the
    // 200-character font name is cut to 127 characters.
    const QString odd = home.writeFile(
        "d/o.KDT", "[options]\nkaraokecenteredv=0\nKaraokeStretched=x\nKaraokeForeColor=abc\n"
                   "KaraokeFont=" +
                       QByteArray(200, 'F') + "\n");
    const KaraokeDesktopLook look = KaraokeDesktopFile::read(odd);
    EXPECT_FALSE(look.CenteredV);
    EXPECT_FALSE(look.Stretched); // no digits: 0
    EXPECT_EQ(look.ForeColor, 0);
    EXPECT_EQ(look.FontName, QString(127, 'F'));
}

// A colour beyond what a Long holds reads as the settings file reads it: the Long's nearest
// end, not the low bits (255, a red).
TEST(KaraokeDesktopFile, AColourBeyondALongReadsAsInTheSettingsFile)
{
    TempAppHome home;
    const QString path = home.writeFile(
        "d/big.KDT", "[OPTIONS]\nKaraokeBackColor=4294967551\nKaraokeForeColor=-4294967041\n");
    const KaraokeDesktopLook look = KaraokeDesktopFile::read(path);
    EXPECT_EQ(look.BackColor, INT_MAX);
    EXPECT_EQ(look.ForeColor, INT_MIN);
}

TEST(KaraokeDesktopFile, WritesTheNineKeysAfreshAndReadsThemBack)
{
    TempAppHome home;
    // The old key and the [OTHER] section are absent from the expected contents below, so a write
    // rewrites the file rather than merging into it.
    const QString path = home.writeFile("d/party.KDT", "[OPTIONS]\nOld=1\n[OTHER]\nx=1\n");
    KaraokeDesktopLook look;
    look.FontName = "DejaVu Sans";
    look.BackColor = 0x102030;
    look.ForeColor = 0x405060;
    look.PlayColor = 0x708090;
    look.CenteredH = false;
    look.Stretched = true;
    // The expected contents hold this path whole, so a path longer than 254 characters is written
    // without being cut, and it reads back equal.
    look.BackPicture = "/pictures/" + QString(300, 'p') + ".png"; // longer than 254
    ASSERT_TRUE(KaraokeDesktopFile::write(path, look, "party"));
    // Colours are written in decimal, so 0x405060 is 4214880 and 0x102030 is 1056816. Booleans are
    // written as 0 or -1. The key spellings differ in case from those read elsewhere, and the
    // third argument becomes KaraokeDesktop.
    EXPECT_EQ(contents(path), "[OPTIONS]\r\nKaraokeFont=DejaVu Sans\r\nKaraokeForecolor=4214880\r\n"
                              "KaraokeBackcolor=1056816\r\nKaraokeBackPicture=" +
                                  look.BackPicture.toUtf8() +
                                  "\r\nKaraokePlaycolor=7372944\r\nKaraokeCenteredH=0\r\n"
                                  "KaraokeCenteredV=-1\r\nKaraokeStretched=-1\r\n"
                                  "KaraokeDesktop=party\r\n");
    EXPECT_EQ(KaraokeDesktopFile::read(path), look);
}

TEST(KaraokeDesktopFile, AFailedWriteLeavesTheOldFileWhole)
{
    TempAppHome home;
    const QByteArray old = "[OPTIONS]\nKaraokeFont=Old\n";
    const QString path = home.writeFile("d/party.KDT", old);
    ReadOnlyFolder folder(home.appFolder() + "d");
    // When the folder cannot be made read-only, the test is skipped rather than failed.
    if (!folder.active())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_FALSE(KaraokeDesktopFile::write(path, KaraokeDesktopLook{}, "party"));
    EXPECT_EQ(contents(path), old);
}

TEST(KaraokeDesktopFile, ListsDesktopFilesByNameWithoutCase)
{
    TempAppHome home;
    // Only b.KDT, A.kdt and x.y.Kdt are listed. "KDT", which has no dot, is not listed, and
    // neither is the folder dir.KDT made at 557. Only the last extension is stripped, so the list
    // holds "x.y". Names sort without regard to case, so A comes before b.
    for (const char *name : {"b.KDT", "A.kdt", "notes.txt", "x.y.Kdt", "KDT"})
        home.writeFile(QStringLiteral("s/") + name, "[OPTIONS]\n");
    home.writeFile("s/dir.KDT/inner.txt", "");
    EXPECT_EQ(KaraokeDesktopFile::list(home.appFolder() + "s"), QStringList({"A", "b", "x.y"}));
    // For an existing file, pathOf keeps that file's own spelling of the extension. For a name
    // with no file, as at 561, it uses ".KDT".
    EXPECT_EQ(KaraokeDesktopFile::pathOf(home.appFolder() + "s", "A"),
              home.appFolder() + "s/A.kdt");
    EXPECT_EQ(KaraokeDesktopFile::pathOf(home.appFolder() + "s", "c"),
              home.appFolder() + "s/c.KDT");
}
