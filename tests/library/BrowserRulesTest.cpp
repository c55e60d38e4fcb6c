#include "library/browser/FolderOps.h"
#include "library/browser/VolumeNodes.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>

TEST(VolumeNodes, UserAndMediaMountsInTableOrderWithoutSystemOnes)
{
    const QList<VolumeMount> mounts = {
        {"/", "", "ext4", false},
        {"/proc", "", "proc", false},
        {"/boot", "", "ext4", false},
        {"/snap/core/1", "", "squashfs", false},
        {"/media/u/STICK", "MY STICK", "vfat", true},
        {"/srv/share", "", "cifs", false},
        {"/media/u/DISC", "KARAOKE VOL 2", "iso9660", true},
        {"/home", "home", "ext4", false},
        {"/run/user/1000", "", "tmpfs", false},
        {"/var/lib/docker", "", "ext4", false},
        {"/opt", "", "ext4", false},
        {"/", "", "ext4", false},
    };
    const QList<VolumeNode> nodes = VolumeNodes(mounts);
    const struct {
        const char *key, *text, *image;
    } expected[] = {{"/", " (/)", "hard"},
                    {"/media/u/STICK", "My Stick (/media/u/STICK)", "floppy"},
                    {"/srv/share", " (/srv/share)", "net"},
                    {"/media/u/DISC", "Karaoke Vol 2 (/media/u/DISC)", "cdrom"},
                    {"/home", "Home (/home)", "hard"}};
    ASSERT_EQ(nodes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(nodes[i].key, expected[i].key) << i;
        EXPECT_EQ(nodes[i].text, expected[i].text) << i;
        EXPECT_EQ(nodes[i].image, expected[i].image) << i;
    }
}

TEST(FolderOps, TypedNamesThatWouldLeaveTheFolderAreRefused)
{
    const struct {
        QString name;
        bool accepted;
    } cases[] = {{"song.kar", true},
                 {"it's \"mine\" .kar", true},
                 {"SONG.KAR", true},
                 {"", false},
                 {"   ", false},
                 {".", false},
                 {"..", false},
                 {"a/b.kar", false},
                 {QString("a") + QChar(0) + "b", false}};
    for (const auto &c : cases)
        EXPECT_EQ(FolderOps::IsAcceptableName(c.name), c.accepted) << c.name.toStdString();
}

TEST(FolderOps, NewFoldersTakeTheNextFreeNumberAndStopOnOtherFailures)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/New Folder");
    QString created;
    ASSERT_EQ(FolderOps::CreateNumberedFolder(dir.path(), "New Folder", created), 0);
    EXPECT_EQ(created, dir.path() + "/New Folder 1");
    ASSERT_EQ(FolderOps::CreateNumberedFolder(dir.path(), "New Folder", created), 0);
    EXPECT_EQ(created, dir.path() + "/New Folder 2");

    QFile plain(dir.path() + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    created.clear();
    EXPECT_EQ(FolderOps::CreateNumberedFolder(plain.fileName(), "x", created), ENOTDIR)
        << "a parent that is no folder ends at once";
    EXPECT_TRUE(created.isEmpty());
}

TEST(FolderOps, DropsKeepLocalFilesInOrderAndCopiesStartInTheRememberedFolder)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/b c.kar"), QUrl("https://example.org/x.kar"),
                  QUrl::fromLocalFile("/tmp/a.kar")});
    EXPECT_EQ(FolderOps::LocalDropPaths(&data), QStringList({"/tmp/b c.kar", "/tmp/a.kar"}));
    QMimeData text;
    text.setText("/tmp/a.kar");
    EXPECT_TRUE(FolderOps::LocalDropPaths(&text).isEmpty());

    QTemporaryDir dir;
    EXPECT_EQ(FolderOps::CopyStartFolder(dir.path(), "/cur/"), dir.path());
    EXPECT_EQ(FolderOps::CopyStartFolder(dir.path() + "/gone", "/cur/"), "/cur/");
    EXPECT_EQ(FolderOps::CopyStartFolder("", "/cur/"), "/cur/");
}

TEST(FolderOps, AFolderMovesWholeAndNeverOverAnExistingName)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/from/Album/cd 1");
    QFile song(dir.path() + "/from/Album/cd 1/a.kar");
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.close();
    QDir().mkpath(dir.path() + "/taken/Album");
    QDir().mkpath(dir.path() + "/to");

    EXPECT_EQ(FolderOps::MoveFolderInto(dir.path() + "/from/Album", dir.path() + "/taken"),
              EEXIST);
    EXPECT_TRUE(QFile::exists(dir.path() + "/from/Album/cd 1/a.kar"));
    EXPECT_EQ(FolderOps::MoveFolderInto(dir.path() + "/from/Album", dir.path() + "/to"), 0);
    EXPECT_TRUE(QFile::exists(dir.path() + "/to/Album/cd 1/a.kar"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/from/Album"));
    EXPECT_NE(FolderOps::MoveFolderInto(dir.path() + "/to", dir.path() + "/to/Album"), 0)
        << "not into itself";
    EXPECT_TRUE(QFile::exists(dir.path() + "/to/Album/cd 1/a.kar"));
}
