#include "platform/SaveFileWrite.h"
#include "support/SmallFileSystem.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

// A disk that fills part way through a save: the old file stays whole, no work file is left,
// and the reason is the system's. Qt's own commit() would put in place a file cut short.
TEST(SaveFileWrite, ASaveThatTheDiskCutsShortLeavesTheOldFileAndGivesTheReason)
{
    // 4 KiB of the disk are free: the first part is written, the rest is refused.
    for (const int bytes : {8 * 1024, 256 * 1024}) {
        SCOPED_TRACE(bytes);
        SmallFileSystem disk(64 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "mounting a tmpfs needs root";
        const QString path = TempAppHome::writeFileAt(disk.path() + "/list.txt", "old");
        TempAppHome::writeFileAt(disk.path() + "/filler", QByteArray(56 * 1024, 'x'));

        QSaveFile file(path);
        QString reason;
        EXPECT_FALSE(saveWhole(file, QByteArray(bytes, 'n'), reason));
        EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old");
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
            << "no work file left";
    }
}
