/*
 * Tests copy, move, rename and trash on real files in a temporary home. Message boxes and the
 * beeper are fakes, and the mounts are a table in which paths under files/stick lie on a removable
 * vfat disk. Each check builds a fresh FileOperations through ops(), then looks at the files, the
 * questions shown and the beeps. A list of files is names joined by NUL characters, and no hidden
 * .zelvio-* file may remain afterwards.
 */
#include "platform/shell/FileOperations.h"
#include "platform/shell/RemovableDrive.h"
#include "support/FakeBeeper.h"
#include "support/FakeMessageBoxes.h"
#include "support/FileBytes.h"
#include "support/TempAppHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Mounts by path prefix; the disk "sdb" is removable.
class TableMounts : public MountTable {
public:
    // Pairs of path prefix and mount, tried in order; the first prefix that starts the path
    // decides.
    QList<QPair<QString, Mount>> mounts;
    Mount mountOf(const QString &path) const override
    {
        for (const auto &[prefix, mount] : mounts) {
            if (path.startsWith(prefix))
                return mount;
        }
        // Any path without a listed prefix lies on a fixed ext4 disk.
        return {"ext4", "/dev/sda1"};
    }
    bool diskIsRemovable(const QByteArray &device) const override
    {
        // Only devices whose names start with /dev/sdb count as removable disks.
        return device.startsWith("/dev/sdb");
    }
};

// Each %1 receives a path or a count and %2 the error text; the tests compare the questions shown
// against these forms.
FileOperationTexts texts()
{
    return {"Zelvio",     "Replace %1?", "Trash %1?",   "Trash %1 files?", "%1 failed: %2",
            "Copying %1", "Moving %1",   "Trashing %1", "Cancel"};
}

class FileOperationsTest : public ::testing::Test {
protected:
    TempAppHome home;
    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    TableMounts mounts;
    QString dir = home.root() + "/files/";

    void SetUp() override
    {
        QDir().mkpath(dir + "to");
        // Only files under files/stick lie on the removable disk.
        mounts.mounts = {{dir + "stick", {"vfat", "/dev/sdb1"}}};
    }
    QString file(const QString &name, const QByteArray &data)
    {
        return TempAppHome::writeFileAt(dir + name, data);
    }
    // A new object on each call, so a hook set on one of them, such as afterChunk below, reaches
    // no other.
    FileOperations ops() { return FileOperations(texts(), mounts); }
    // Names in `folder` other than the ones expected: temporary copies left behind.
    QStringList leftovers(const QString &folder)
    {
        return QDir(folder).entryList(QStringList{".zelvio-*"}, QDir::Files | QDir::Hidden);
    }
};

} // namespace

// Network file systems, optical discs, a vfat disk on /dev/sdb and a path with no root all count
// as removable; only ext4 on the fixed disk does not.
TEST(RemovableDrive, NetworkOpticalRemovableAndRootlessPathsAreRemovable)
{
    TableMounts mounts;
    struct Case {
        const char *type;
        const char *device;
        bool removable;
    };
    const Case cases[] = {{"vfat", "/dev/sdb1", true},   {"nfs4", "srv:/export", true},
                          {"cifs", "//srv/share", true}, {"fuse.sshfs", "me@srv:", true},
                          {"iso9660", "/dev/sr0", true}, {"udf", "/dev/sr0", true},
                          {"ext4", "/dev/sda2", false}};
    for (const Case &c : cases) {
        mounts.mounts = {{"/media/x", {c.type, c.device}}};
        EXPECT_EQ(IsRemovableDrive("/media/x/song.kar", mounts), c.removable) << c.type;
    }
    EXPECT_TRUE(IsRemovableDrive("song.kar", mounts)) << "no root";
}

TEST_F(FileOperationsTest, MoveFromARemovableSourceCopiesAndFromAFixedOneMoves)
{
    const QString stick = file("stick/a.kar", "AAA");
    const QString fixed = file("b.kar", "BBB");
    // With the move flag set, a file on the stick is only copied and stays, while a file on the
    // fixed disk leaves its place.
    EXPECT_EQ(ops().CopyOrMoveFile(stick, dir + "to", true, false, true), 0);
    EXPECT_EQ(ops().CopyOrMoveFile(fixed, dir + "to", true, false, true), 0);
    EXPECT_TRUE(QFile::exists(stick)) << "a removable source stays";
    EXPECT_FALSE(QFile::exists(fixed));
    EXPECT_EQ(readAll(dir + "to/a.kar"), "AAA");
    EXPECT_EQ(readAll(dir + "to/b.kar"), "BBB");
}

TEST_F(FileOperationsTest, AListGoesIntoAFolderAndOneFileToAFileName)
{
    // Each name is followed by a NUL and a closing NUL ends the list. A list lands inside the
    // folder under the same names, while one file given a file name as target takes that name.
    const QString list = file("a.kar", "A") + QChar(0) + file("b.kar", "B") + QChar(0) + QChar(0);
    EXPECT_EQ(ops().CopyOrMoveFile(list, dir + "to", false, true, false), 0);
    EXPECT_EQ(readAll(dir + "to/a.kar"), "A");
    EXPECT_EQ(readAll(dir + "to/b.kar"), "B");
    EXPECT_EQ(ops().CopyOrMoveFile(dir + "a.kar", dir + "to/renamed.kar", false, true, false), 0);
    EXPECT_EQ(readAll(dir + "to/renamed.kar"), "A");
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(leftovers(dir + "to").isEmpty());
}

// No returns Declined and changes neither file, and Yes overwrites the target. With the fourth
// argument false nothing is asked and the target is replaced.
TEST_F(FileOperationsTest, AnExistingTargetIsReplacedOnlyWhenTheUserAgreesOrWasNotAsked)
{
    const QString source = file("a.kar", "new");
    const QString target = file("to/a.kar", "old");

    boxes.next = MessageBoxes::No;
    EXPECT_EQ(ops().CopyOrMoveFile(source, dir + "to", true, true, false),
              FileOperations::Declined);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Replace " + target + "?");
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(readAll(source), "new") << "No keeps both";

    boxes.next = MessageBoxes::Yes;
    EXPECT_EQ(ops().CopyOrMoveFile(source, dir + "to", false, true, false), 0);
    EXPECT_EQ(readAll(target), "new");

    file("to/a.kar", "old");
    EXPECT_EQ(ops().CopyOrMoveFile(source, dir + "to", false, false, true), 0);
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(boxes.shown.size(), 2) << "no question without confirm";
}

TEST_F(FileOperationsTest, AFailedOrCancelledCopyLeavesNoPartialTarget)
{
    const QByteArray big(3 << 20, 'x'); // three chunks
    const QString source = file("big.kar", big);
    FileOperations failing = ops();
    // Returns an errno to stop the copy. After the first 1 MiB chunk, copied equals 1<<20 and
    // passes; after the second it is 2 MiB, so the copy ends with ENOSPC before the third chunk.
    failing.afterChunk = [](const QString &, qint64 copied) {
        return copied > (1 << 20) ? ENOSPC : 0;
    };
    EXPECT_EQ(failing.CopyOrMoveFile(source, dir + "to", false, false, false), ENOSPC);
    EXPECT_FALSE(QFile::exists(dir + "to/big.kar"));
    EXPECT_TRUE(leftovers(dir + "to").isEmpty());
    EXPECT_EQ(readAll(source), big) << "the source stays whole";
    // The failure shows one box, which names the source and then the error text.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(source + " failed: "))
        << boxes.shown[0].text.toStdString();

    // Cancel pressed in the progress window while the first of two files is copied.
    const QString list = source + QChar(0) + file("small.kar", "s") + QChar(0);
    FileOperations cancelled = ops();
    // Presses Cancel in every progress window open after a chunk, so the copy stops while the
    // first file of the list is still under way.
    cancelled.afterChunk = [](const QString &, qint64) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<QProgressDialog *>(w))
                progress->cancel();
        }
        return 0;
    };
    EXPECT_EQ(cancelled.CopyOrMoveFile(list, dir + "to", false, false, false),
              FileOperations::Declined);
    // The half-copied first file, the second file and any hidden temporary copy are all gone.
    EXPECT_TRUE(QDir(dir + "to").entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FileOperationsTest, RenameNeverReplacesAName)
{
    const QString a = file("a.kar", "A");
    const QString b = file("b.kar", "B");
    // Renaming onto an existing name fails with EEXIST and one message, and both files keep their
    // contents. The new name is taken in the source's folder, as c.kar shows.
    EXPECT_EQ(ops().RenameFile(a, "b.kar", true, false), EEXIST);
    EXPECT_EQ(readAll(a), "A");
    EXPECT_EQ(readAll(b), "B");
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(ops().RenameFile(a, "c.kar", true, false), 0);
    EXPECT_EQ(readAll(dir + "c.kar"), "A");
}

TEST_F(FileOperationsTest, TrashAsksOnceAfterABeepAndKeepsTheFilesOnNo)
{
    // The per-user trash in the temporary home, where files/ holds each trashed file and info/ its
    // .trashinfo entry.
    const QString trash = home.root() + "/home/.local/share/Trash/";
    const QString a = file("a.kar", "A");
    const QString b = file("b.kar", "B");
    const QString both = a + QChar(0) + b + QChar(0) + QChar(0);

    boxes.next = MessageBoxes::No;
    EXPECT_EQ(ops().DeleteFileToBin(a, true, false), FileOperations::Declined);
    EXPECT_TRUE(QFile::exists(a));
    // A beep comes before the question.
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(boxes.shown.at(0).text, "Trash " + a + "?");

    boxes.next = MessageBoxes::Yes;
    // Two files in one list take one question, which gives their count, and one beep.
    EXPECT_EQ(ops().DeleteFileToBin(both, true, false), 0);
    ASSERT_EQ(boxes.shown.size(), 2) << "one question for two files";
    EXPECT_EQ(boxes.shown[1].text, "Trash 2 files?");
    EXPECT_EQ(beeper.count, 2);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_EQ(readAll(trash + "files/a.kar"), "A");
    EXPECT_TRUE(QFile::exists(trash + "info/b.kar.trashinfo"));
}
