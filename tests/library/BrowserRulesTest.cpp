/*
 * Tests the library browser rules: which mounts are listed as volumes, which typed names are
 * accepted, numbered new folders, local drops, and the start folder for copies. It also tests
 * whole-folder moves within one file system and onto a small mounted one, where a move copies into
 * a hidden work folder. The FolderMoveWhileCopying fixture forks other processes that kill the
 * move, remove a song or start the cleanup while that work folder fills, and then checks that the
 * cleanup removes only what a killed move left.
 */
#include "library/browser/FolderOps.h"
#include "library/browser/VolumeNodes.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallFileSystem.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(VolumeNodes, UserAndMediaMountsInTableOrderWithoutSystemOnes)
{
    // Each entry gives the mount path, the label, the file system type and a flag set only on the
    // two media mounts. The system mounts (/proc, /boot, /snap, /run/user, /var/lib/docker, /opt)
    // are expected to be dropped, and the second "/" to be left out.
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
    // The text is the label in word capitals followed by the path in brackets, so an empty label
    // gives " (/)". The image follows the kind of mount: vfat on media shows floppy, iso9660 shows
    // cdrom, cifs shows net, and ext4 shows hard.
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
    // Quotes, spaces and capitals inside a name are accepted; empty or blank names, "." and "..",
    // a slash and an embedded NUL are refused.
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
    // "New Folder" is already there, so the first free number is 1; the second call finds 1 taken
    // and makes 2. The call returns 0 on success and an errno value otherwise.
    ASSERT_EQ(FolderOps::CreateNumberedFolder(dir.path(), "New Folder", created), 0);
    EXPECT_EQ(created, dir.path() + "/New Folder 1");
    ASSERT_EQ(FolderOps::CreateNumberedFolder(dir.path(), "New Folder", created), 0);
    EXPECT_EQ(created, dir.path() + "/New Folder 2");

    QFile plain(dir.path() + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    created.clear();
    // A parent that is a plain file gives ENOTDIR at once, and `created` is left untouched.
    EXPECT_EQ(FolderOps::CreateNumberedFolder(plain.fileName(), "x", created), ENOTDIR)
        << "a parent that is no folder ends at once";
    EXPECT_TRUE(created.isEmpty());
}

TEST(FolderOps, DropsKeepLocalFilesInOrderAndCopiesStartInTheRememberedFolder)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/b c.kar"), QUrl("https://example.org/x.kar"),
                  QUrl::fromLocalFile("/tmp/a.kar")});
    // Only file URLs are kept, in their drop order; the web URL is skipped, and data holding only
    // text gives no paths.
    EXPECT_EQ(FolderOps::LocalDropPaths(&data), QStringList({"/tmp/b c.kar", "/tmp/a.kar"}));
    QMimeData text;
    text.setText("/tmp/a.kar");
    EXPECT_TRUE(FolderOps::LocalDropPaths(&text).isEmpty());

    QTemporaryDir dir;
    // The remembered folder is used while it exists; when it is gone or empty, the second argument
    // is used.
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

    // The target already holds an "Album", so the move ends with EEXIST and the source file stays
    // where it was.
    EXPECT_EQ(FolderOps::MoveFolderInto(dir.path() + "/from/Album", dir.path() + "/taken").error,
              EEXIST);
    EXPECT_TRUE(QFile::exists(dir.path() + "/from/Album/cd 1/a.kar"));
    EXPECT_FALSE(
        FolderOps::MoveFolderInto(dir.path() + "/from/Album", dir.path() + "/to").failed());
    EXPECT_TRUE(QFile::exists(dir.path() + "/to/Album/cd 1/a.kar"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/from/Album"));
    // A folder cannot be moved into its own subfolder, and the refusal leaves the earlier move in
    // place.
    EXPECT_TRUE(FolderOps::MoveFolderInto(dir.path() + "/to", dir.path() + "/to/Album").failed())
        << "not into itself";
    EXPECT_TRUE(QFile::exists(dir.path() + "/to/Album/cd 1/a.kar"));
}

// The target lies on a small file system of its own, so the move is a copy.
class FolderMoveAcross : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SmallFileSystem mounts a file system of its own; without root it stays unmounted, and
        // every test of this fixture is skipped.
        if (!other.mounted())
            GTEST_SKIP() << "mounting a tmpfs needs root";
        ASSERT_TRUE(QDir().mkpath(album + "/cd 1"));
        TempAppHome::writeFileAt(album + "/cd 1/a.kar", "song");
        TempAppHome::writeFileAt(album + "/.hidden", "hidden");
    }
    // Hidden and system entries are listed too, so a hidden work folder left in the target shows
    // here.
    QStringList leftInTarget() const
    {
        return QDir(other.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    QTemporaryDir dir;
    // Members are built in the order they are declared, so `dir` already has its path when `album`
    // is built from it.
    QString album = dir.path() + "/Album";
    SmallFileSystem other{1 << 20};
};

// A relative link to a folder and a dangling link must arrive as links; symLinkTarget resolves
// them against the moved folder, so they point inside the copy.
TEST_F(FolderMoveAcross, LinksArriveAsLinksAndTheSourceGoes)
{
    ASSERT_EQ(::symlink("cd 1", QFile::encodeName(album + "/to folder").constData()), 0);
    ASSERT_EQ(::symlink("gone.kar", QFile::encodeName(album + "/dangling").constData()), 0);

    const FolderOps::MoveFailure f = FolderOps::MoveFolderInto(album, other.path());
    ASSERT_FALSE(f.failed()) << f.entry.toStdString() << ": " << std::strerror(f.error);
    const QString moved = other.path() + "/Album";
    QFile song(moved + "/cd 1/a.kar");
    ASSERT_TRUE(song.open(QIODevice::ReadOnly));
    EXPECT_EQ(song.readAll(), "song");
    EXPECT_TRUE(QFile::exists(moved + "/.hidden"));
    EXPECT_EQ(QFileInfo(moved + "/to folder").symLinkTarget(), moved + "/cd 1");
    EXPECT_EQ(QFile::symLinkTarget(moved + "/dangling"), moved + "/gone.kar");
    EXPECT_FALSE(QFileInfo::exists(album));
    EXPECT_EQ(leftInTarget(), QStringList{"Album"});
}

TEST_F(FolderMoveAcross, APipeIsRefusedByNameAndNothingMoves)
{
    const QString pipe = album + "/cd 1/live.fifo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const FolderOps::MoveFailure f = FolderOps::MoveFolderInto(album, other.path());
    // A named pipe is reported as a special file, with its full path, before anything is copied:
    // the target stays empty and the source stays whole.
    EXPECT_TRUE(f.specialFile);
    EXPECT_EQ(f.entry, pipe);
    EXPECT_TRUE(QFile::exists(album + "/cd 1/a.kar"));
    EXPECT_TRUE(leftInTarget().isEmpty());
}

TEST_F(FolderMoveAcross, AFullTargetGivesTheRealReasonAndLeavesNoWorkFolder)
{
    // 2 << 20 bytes is 2 MiB, more than the 1 MiB (1 << 20) target holds, so the copy runs out of
    // space.
    TempAppHome::writeFileAt(album + "/big.bin", QByteArray(2 << 20, 'x'));

    const FolderOps::MoveFailure f = FolderOps::MoveFolderInto(album, other.path());
    // The reported error is the ENOSPC of the copy, it names the big file, and the work folder is
    // removed again.
    EXPECT_EQ(f.error, ENOSPC);
    EXPECT_TRUE(f.entry.endsWith("/big.bin")) << f.entry.toStdString();
    EXPECT_TRUE(QFile::exists(album + "/big.bin"));
    EXPECT_TRUE(leftInTarget().isEmpty()) << leftInTarget().join(", ").toStdString();
}

// A move of 3,000 songs across file systems, with a program folder of its own, so that another
// process can act while the move fills its work folder.
class FolderMoveWhileCopying : public FolderMoveAcross {
protected:
    void SetUp() override
    {
        FolderMoveAcross::SetUp();
        // The base SetUp skips without root, and the songs are not written in that case.
        if (IsSkipped())
            return;
        AppFolder::resolve();
        // 3,000 files of 200 bytes next to the base fixture's a.kar make the 3,001 songs that the
        // tests count.
        for (int i = 0; i < 3000; ++i)
            TempAppHome::writeFileAt(album + QString("/cd 1/%1.kar").arg(i), QByteArray(200, 'k'));
    }
    static QStringList entriesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                      QDir::System);
    }
    static std::string listed(const QString &folder)
    {
        return entriesIn(folder).join(", ").toStdString();
    }
    static int songsIn(const QString &folder)
    {
        return QDir(folder + "/cd 1").entryList(QDir::Files).size();
    }
    // The move notes its work in the settings under OPTIONS/FolderMoveWork; the tests expect the
    // note to be gone once the move or the cleanup ends.
    static bool recorded()
    {
        return IniFile(AppFolder::settingsFile()).hasKey("OPTIONS", "FolderMoveWork");
    }
    QStringList workFolders() const
    {
        return QDir(target.path()).entryList({".zelvio-move-*"}, QDir::Dirs | QDir::Hidden);
    }
    // The work folder once the move is noted and has begun to fill it; empty when that is
    // not seen within ten seconds.
    QString workBeingFilled() const
    {
        // 20,000 polls 500 µs apart make the limit. A work folder counts only once the note is
        // written and the first song, 0.kar, has arrived in it.
        for (int i = 0; i < 20000; ++i) {
            const QStringList work = workFolders();
            if (!work.isEmpty() && recorded() &&
                QFile::exists(target.path() + "/" + work[0] + "/cd 1/0.kar"))
                return target.path() + "/" + work[0];
            QThread::usleep(500);
        }
        return {};
    }
    // Another process that runs `meanwhile` on the work folder once the move fills it.
    pid_t whileTheMoveFills(const std::function<bool(const QString &work)> &meanwhile) const
    {
        const pid_t child = ::fork();
        // The child leaves through _exit so that the parent's temporary folders, mounts and test
        // state are not torn down by the child's destructors and exit handlers. Exit code 1 means
        // the move was never seen filling its work folder, 2 means `meanwhile` failed, and 0 means
        // it worked.
        if (child == 0) {
            const QString work = workBeingFilled();
            ::_exit(work.isEmpty() ? 1 : meanwhile(work) ? 0 : 2);
        }
        return child;
    }
    // The work folder of a move killed while it copies; empty when the move was not seen
    // copying. The move leaves the folder and the lock it held beside it in the target.
    QString workOfAKilledMove() const
    {
        // A failed fork gives an empty path, which the tests reject. The child runs the move, and
        // the parent kills it with SIGKILL once the work folder is filling, then reaps it.
        const pid_t child = ::fork();
        if (child < 0)
            return {};
        if (child == 0) {
            FolderOps::MoveFolderInto(album, target.path());
            ::_exit(0);
        }
        const QString work = workBeingFilled();
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return work;
    }
    // Removes the lock file a killed move left beside `work`, as a file system that keeps no
    // such file after a crash would.
    void dropLockFileOf(const QString &work) const
    {
        // Every entry in the target except the work folder is removed, and the tests expect that
        // to be only the lock file.
        for (const QString &name : entriesIn(target.path())) {
            if (target.path() + "/" + name != work) {
                ASSERT_TRUE(QFile::remove(target.path() + "/" + name));
            }
        }
    }
    // Whether that process ran its work while the move ran, and it worked.
    static bool ranMeanwhile(pid_t child)
    {
        int status = 0;
        // Only a normal exit with code 0 counts, so a child that crashed or timed out fails the
        // test.
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    TempAppHome home;
    // 64 MiB is enough for the 3,001 songs.
    SmallFileSystem target{64 << 20};
};

// A move killed while it copies leaves its work folder (and the lock it held) in the target
// folder; the next start removes them, and the source is whole.
TEST_F(FolderMoveWhileCopying, TheCopyOfAMoveKilledMidwayIsRemovedAtTheNextStart)
{
    // The second pass starts after the first cleanup has emptied the target and left the source
    // whole, so both passes start alike.
    for (const bool lockFileKept : {true, false}) {
        SCOPED_TRACE(lockFileKept ? "its lock file left behind" : "no lock file");
        const QString work = workOfAKilledMove();
        ASSERT_FALSE(work.isEmpty());
        ASSERT_EQ(workFolders().size(), 1) << "killed before the copy was done";
        if (!lockFileKept)
            dropLockFileOf(work);

        // The cleanup must remove the work folder and any lock file, leave the source untouched
        // and clear the note.
        FolderOps::RemoveKilledMoveCopy();
        EXPECT_EQ(listed(target.path()), "");
        EXPECT_EQ(songsIn(album), 3001) << "the source is whole";
        EXPECT_FALSE(recorded());
    }
}

// The target folder is read-only at the next starts: what the killed move left there cannot
// go, so its note stays, start after start, until a start finds the folder writable again.
TEST_F(FolderMoveWhileCopying, AKilledMovesCopyInAReadOnlyFolderIsRemovedOnceItCanBe)
{
    for (const bool lockFileKept : {true, false}) {
        SCOPED_TRACE(lockFileKept ? "its lock file left behind" : "no lock file");
        const QString work = workOfAKilledMove();
        ASSERT_FALSE(work.isEmpty());
        if (!lockFileKept)
            dropLockFileOf(work);
        const QStringList left = entriesIn(target.path());
        // With the lock file kept, two entries are left (the work folder and the lock), and one
        // without it.
        ASSERT_EQ(left.size(), lockFileKept ? 2 : 1) << listed(target.path());
        {
            // Writability comes back when `readOnly` goes out of scope at the end of the block,
            // before the last cleanup. When root can still write to the folder, the test is
            // skipped.
            ReadOnlyFolder readOnly(target.path());
            if (!readOnly.active())
                GTEST_SKIP() << "this file system cannot make a folder read-only for root";
            // Two starts show the note is kept across starts, and not only once, while nothing in
            // the target can be removed.
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE(start);
                FolderOps::RemoveKilledMoveCopy();
                EXPECT_EQ(entriesIn(target.path()), left);
                EXPECT_TRUE(recorded()) << "kept for a later start";
            }
        }

        FolderOps::RemoveKilledMoveCopy();
        EXPECT_EQ(listed(target.path()), "");
        EXPECT_FALSE(recorded());
        EXPECT_EQ(songsIn(album), 3001) << "the source is whole";
    }
}

// Two copies of Zelvio on one program folder (one home on two machines): the second one
// starts while the first one's move fills its work folder.
TEST_F(FolderMoveWhileCopying, ASecondCopysStartLeavesARunningMoveAlone)
{
    // The second process runs the cleanup while the move is filling its work folder; the move must
    // still finish, so the cleanup has to leave a work folder that a live move still holds.
    const pid_t second = whileTheMoveFills([](const QString &) {
        FolderOps::RemoveKilledMoveCopy();
        return true;
    });

    const FolderOps::MoveFailure f = FolderOps::MoveFolderInto(album, target.path());
    ASSERT_TRUE(ranMeanwhile(second)) << "the second copy started while the move ran";
    ASSERT_FALSE(f.failed()) << f.entry.toStdString() << ": " << std::strerror(f.error);
    EXPECT_EQ(songsIn(target.path() + "/Album"), 3001);
    EXPECT_FALSE(QFileInfo::exists(album));
    EXPECT_EQ(listed(target.path()), "Album");
    EXPECT_FALSE(recorded());
}

// A song that goes from the copy while the folder is copied: the source must stay.
TEST_F(FolderMoveWhileCopying, ASongLostFromTheCopyFailsTheMoveAndKeepsTheSource)
{
    // Deleting 0.kar from the work folder mid-copy must make the move fail, not finish with a song
    // missing.
    const pid_t remover =
        whileTheMoveFills([](const QString &work) { return QFile::remove(work + "/cd 1/0.kar"); });

    const FolderOps::MoveFailure f = FolderOps::MoveFolderInto(album, target.path());
    ASSERT_TRUE(ranMeanwhile(remover)) << "the song went while the move ran";
    EXPECT_TRUE(f.failed());
    // The failure is marked as lost in the copy and names the source path of the song, not its
    // path in the work folder.
    EXPECT_TRUE(f.lostInCopy);
    EXPECT_EQ(f.entry.toStdString(), (album + "/cd 1/0.kar").toStdString());
    EXPECT_EQ(songsIn(album), 3001);
    EXPECT_EQ(listed(target.path()), "");
    EXPECT_FALSE(recorded());
}
