/*
 * Tests how the program folder is found and filled. resolve() takes ZELVIO_HOME as it stands, else
 * XDG_DATA_HOME plus "zelvio", else the home folder's .local/share/zelvio, each ending in a slash.
 * settingsFile() finds the INI file whatever its letter case and names it in upper case when none
 * exists. seed() copies from the data folder's seed tree only the files the user lacks and returns
 * their paths relative to it. Each test sets the variables it needs and unsets them before it
 * ends.
 */
#include "platform/AppFolder.h"
#include "support/FileBytes.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(AppFolder, ResolvesFromEnvironmentInOrder)
{
    TempAppHome home;
    // The returned path gains a closing slash that the variable lacked.
    qputenv("ZELVIO_HOME", home.root().toUtf8() + "/t/z");
    EXPECT_EQ(AppFolder::resolve(), home.root() + "/t/z/");

    qunsetenv("ZELVIO_HOME");
    qputenv("XDG_DATA_HOME", home.root().toUtf8() + "/x");
    EXPECT_EQ(AppFolder::resolve(), home.root() + "/x/zelvio/");

    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(AppFolder::resolve(), QDir::homePath() + "/.local/share/zelvio/");
    EXPECT_TRUE(QDir(AppFolder::path()).exists());
}

TEST(AppFolder, FindsSettingsFileWithoutCase)
{
    TempAppHome home;
    // With no file there yet, the expected name is in upper case.
    EXPECT_EQ(AppFolder::settingsFile(), home.appFolder() + "ZELVIO.INI");
    home.writeFile("Zelvio.ini", "[SETUP]\n");
    // Once a file exists in another case, its own spelling is returned.
    EXPECT_EQ(AppFolder::settingsFile(), home.appFolder() + "Zelvio.ini");
}

TEST(AppFolder, SeedingCopiesMissingFilesAndKeepsUserChanges)
{
    TempAppHome home;
    QString data = home.root() + "/data/";
    QDir().mkpath(data + "seed");
    QFile a(data + "seed/programs.txt");
    a.open(QIODevice::WriteOnly);
    a.write("Piano\n");
    a.close();
    qputenv("ZELVIO_DATA", data.toUtf8());

    // The first seed copies the one missing file and names it relative to the seed folder.
    EXPECT_EQ(AppFolder::seed(), QStringList{"programs.txt"});
    home.writeFile("programs.txt", "Mine\n");
    // The user's file now stands where the seed would go, so nothing is copied and its contents
    // stay.
    EXPECT_TRUE(AppFolder::seed().isEmpty());
    QFile mine(home.appFolder() + "programs.txt");
    mine.open(QIODevice::ReadOnly);
    EXPECT_EQ(mine.readAll(), QByteArray("Mine\n"));
    qunsetenv("ZELVIO_DATA");
}

namespace {

// An ASSERT failing here returns from this helper only; the calling test goes on.
void writeSeed(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
}

} // namespace

TEST(AppFolder, SeedingFillsSubFoldersWithoutReplacingTheUsersFiles)
{
    TempAppHome home;
    const QString data = home.useOwnDataFolder();
    writeSeed(data + "seed/Demo/One.kar", "one");
    writeSeed(data + "seed/Demo/Two.kar", "two");

    // The user already has a demo folder (another letter case) holding one of the songs.
    home.writeFile("demo/Two.kar", "mine");
    // Only the song the user lacks is copied, into the user's demo folder, and it is named with
    // the seed's spelling.
    EXPECT_EQ(AppFolder::seed(), QStringList{"Demo/One.kar"});
    EXPECT_EQ(readAll(home.appFolder() + "demo/One.kar"), "one");
    EXPECT_EQ(readAll(home.appFolder() + "demo/Two.kar"), "mine");
    EXPECT_FALSE(QFileInfo::exists(home.appFolder() + "Demo"));

    // A file where the folder would go is left alone and nothing is copied below it.
    TempAppHome other;
    other.useOwnDataFolder();
    writeSeed(other.root() + "/data/seed/Demo/One.kar", "one");
    other.writeFile("Demo", "a file");
    // Nothing is copied below the file named Demo, and it is not replaced.
    EXPECT_TRUE(AppFolder::seed().isEmpty());
    EXPECT_EQ(readAll(other.appFolder() + "Demo"), "a file");
}
