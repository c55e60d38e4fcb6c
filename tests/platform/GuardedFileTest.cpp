#include "platform/guarded/GuardedFile.h"
#include "platform/guarded/GuardedLook.h"
#include "platform/guarded/BlockingCallPool.h"
#include "support/MountTableFile.h"
#include "support/PipeInPlace.h"
#include "support/ReadTimeLimit.h"
#include "support/ReadsThatStall.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// A media file in a folder that counts as a server's share: every call on it is guarded.
struct GuardedFileOnAShare : ::testing::Test {
    GuardedFileOnAShare()
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("0123456789");
    }

    QTemporaryDir dir;
    MountTableFile mounts{mountLine("/", "ext4") + mountLine(dir.path().toUtf8(), "nfs4")};
    QString path = dir.filePath("song.mp3");
    QByteArray name = QFile::encodeName(path);
    ReadTimeLimit limit{300};
    char bytes[16] = {};
};

} // namespace

// A file that answers reads whole and to its end; a named pipe, with no writer, is not a file
// and is refused at once instead of waiting for one.
TEST_F(GuardedFileOnAShare, AFileReadsWholeAndAPipeIsRefusedWithoutWaiting)
{
    GuardedFile file;
    ASSERT_EQ(file.open(name).status, GuardedFile::Status::Done);
    EXPECT_EQ(file.size(), 10);
    const GuardedFile::Result read = file.read(4, bytes, 16);
    EXPECT_EQ(read.status, GuardedFile::Status::Done);
    EXPECT_EQ(QByteArray(bytes, int(read.bytes)), "456789");
    EXPECT_EQ(file.read(10, bytes, 4).bytes, 0) << "the end of the file";

    PipeInPlace pipe(dir.filePath("stall.mp3"), std::chrono::seconds(5));
    ASSERT_TRUE(pipe.made());
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(GuardedFile().open(QFile::encodeName(dir.filePath("stall.mp3"))).status,
              GuardedFile::Status::NotAFile);
    EXPECT_LT(waited.elapsed(), 200);
}

// A read that stalls is given up after the read time limit; the file's later reads, and an
// open of its path, are given up at once until the stalled call returns.
TEST_F(GuardedFileOnAShare, AStalledReadIsGivenUpAtTheLimitAndItsPathIsNotAskedAgain)
{
    GuardedFile file;
    ASSERT_EQ(file.open(name).status, GuardedFile::Status::Done);
    {
        ReadsThatStall reads;
        reads.stall();
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(file.read(0, bytes, 4).status, GuardedFile::Status::Stalled);
        EXPECT_GE(waited.elapsed(), 250);
        EXPECT_LT(waited.elapsed(), 1000);

        waited.restart();
        EXPECT_EQ(file.read(0, bytes, 4).status, GuardedFile::Status::Stalled);
        EXPECT_EQ(GuardedFile().open(name).status, GuardedFile::Status::Stalled);
        EXPECT_LT(waited.elapsed(), 100);
    } // the server answers
    QElapsedTimer answered;
    answered.start();
    while (GuardedFile().open(name).status != GuardedFile::Status::Done) {
        ASSERT_LT(answered.elapsed(), 2000) << "the path stays passed over";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A playing song's pipeline cancels its read at every flush (a seek, a new sound output) and
// reads again: on a server that has stopped answering, however often that happens before the
// limit, the path holds one pool thread at most, and the read made once the limit has passed
// since the first unanswered one ends Stalled, for the file and for any open of its path.
TEST_F(GuardedFileOnAShare, ReadsCancelledBeforeTheLimitHoldOneThreadAndEndStalledAtIt)
{
    constexpr int LimitMs = 2000;
    ReadTimeLimit longLimit(LimitMs);
    BlockingCallPool &pool = BlockingCallPool::instance();
    for (const int cancels : {0, 1, 50}) {
        SCOPED_TRACE(cancels);
        const QString song = dir.filePath(QString("far%1.mp3").arg(cancels));
        QFile(path).copy(song);
        // The row before let its server answer: the share is asked again once its call returned.
        QElapsedTimer returned;
        returned.start();
        while (GuardedLook::unanswered(name)) {
            ASSERT_LT(returned.elapsed(), 5000) << "the stalled call never returned";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        GuardedFile file;
        ASSERT_EQ(file.open(QFile::encodeName(song)).status, GuardedFile::Status::Done);
        ReadsThatStall reads;
        reads.stall();
        const int threadsBefore = pool.threadCount();
        QElapsedTimer sinceFirstRead;
        sinceFirstRead.start();
        for (int i = 0; i < cancels; ++i) {
            std::thread flush([&file] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                file.cancel();
            });
            EXPECT_EQ(file.read(0, bytes, 4).status, GuardedFile::Status::Cancelled);
            flush.join();
            file.resume();
        }
        EXPECT_EQ(file.read(0, bytes, 4).status, GuardedFile::Status::Stalled);
        // Counted from each new call instead, 50 cancels 20 ms apart would add a second.
        EXPECT_LT(sinceFirstRead.elapsed(), LimitMs + 700);
        EXPECT_LE(pool.threadCount(), threadsBefore + 1);
        EXPECT_EQ(reads.held(), 1) << "one call reached the server";
        EXPECT_EQ(GuardedFile().open(QFile::encodeName(song)).status, GuardedFile::Status::Stalled);
    }
}

// A flush cancels a wait under way at once, and every later one until it resumes.
TEST_F(GuardedFileOnAShare, CancelEndsAStalledReadAtOnceUntilResumed)
{
    ReadTimeLimit longLimit(10000);
    GuardedFile file;
    ASSERT_EQ(file.open(name).status, GuardedFile::Status::Done);
    auto reads = std::make_unique<ReadsThatStall>();
    reads->stall();
    std::thread flush([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        file.cancel();
    });
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(file.read(0, bytes, 4).status, GuardedFile::Status::Cancelled);
    EXPECT_LT(waited.elapsed(), 1000);
    flush.join();
    EXPECT_EQ(file.read(0, bytes, 4).status, GuardedFile::Status::Cancelled);

    reads.reset();
    file.resume();
    EXPECT_EQ(file.read(0, bytes, 4).status, GuardedFile::Status::Done);
    EXPECT_EQ(QByteArray(bytes, 4), "0123");
}
