#include "platform/guarded/BlockingCallPool.h"
#include "platform/guarded/GuardedLook.h"
#include "platform/guarded/StallFreeMounts.h"
#include "support/MountTableFile.h"
#include "support/ReadTimeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace std::chrono_literals;

// Calls one after another run on the threads the pool has (one, unless an earlier test left
// more idle): none is started for them.
TEST(BlockingCallPool, CallsOneAfterAnotherStartNoThread)
{
    BlockingCallPool &pool = BlockingCallPool::instance();
    ASSERT_TRUE(pool.run([] {}, 10s));
    const int before = pool.threadCount();
    std::set<std::thread::id> threads;
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(pool.run([&] { threads.insert(std::this_thread::get_id()); }, 10s));
    EXPECT_LE(threads.size(), size_t(before));
    EXPECT_EQ(pool.threadCount(), before);
}

// A call that blocks past its limit is given up; the calls after it run on another thread
// in time, and the blocked one still finishes once it can.
TEST(BlockingCallPool, AStalledCallIsGivenUpAndDoesNotHoldBackTheNext)
{
    BlockingCallPool &pool = BlockingCallPool::instance();
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    EXPECT_FALSE(pool.run(
        [released, finished] {
            released.wait();
            *finished = true;
        },
        20ms));
    int value = 0;
    EXPECT_TRUE(pool.run([&] { value = 7; }, 10s));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(*finished);
    release->set_value();
    for (int i = 0; i < 500 && !*finished; ++i)
        std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(*finished);
}

// A started call runs on a pool thread while its caller goes on, and is done when its
// future is ready.
TEST(BlockingCallPool, AStartedCallRunsWhileItsCallerGoesOn)
{
    auto release = std::make_shared<std::promise<void>>();
    const std::shared_future<void> released = release->get_future().share();
    std::thread::id ranOn;
    std::future<void> done = BlockingCallPool::instance().start([&] {
        released.wait();
        ranOn = std::this_thread::get_id();
    });
    EXPECT_EQ(done.wait_for(20ms), std::future_status::timeout);
    release->set_value();
    done.wait();
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(StallFreeMounts, OnlyLocalFileSystemsLetReadsRunWithoutAGuard)
{
    const QByteArray local = mountLine("/", "ext4") + mountLine("/tmp", "tmpfs") +
                             mountLine("/sys/fs/cgroup", "cgroup2");
    EXPECT_TRUE(StallFreeMounts::allLocal(local));
    const char *stalling[] = {"nfs4", "cifs", "fuse.sshfs", "fuseblk", "autofs", "9p", "newfs"};
    for (const char *type : stalling)
        EXPECT_FALSE(StallFreeMounts::allLocal(local + mountLine("/mnt/songs", type))) << type;
    EXPECT_FALSE(StallFreeMounts::allLocal("a line without its separator\n"));
}

// With a server's folder mounted, a file read goes to a pool thread and is given up when it
// stalls; with local file systems only, it runs on the caller's thread.
TEST(StallFreeMounts, AFileReadIsGuardedOnlyWhileAFileSystemThatCanStallIsMounted)
{
    BlockingCallPool &pool = BlockingCallPool::instance();
    const auto here = std::this_thread::get_id();
    std::thread::id ranOn;
    {
        MountTableFile table(mountLine("/", "ext4") + mountLine("/tmp", "tmpfs"));
        ASSERT_TRUE(pool.runFileRead([&] { ranOn = std::this_thread::get_id(); }, 10s));
        EXPECT_EQ(ranOn, here);
    }
    MountTableFile table(mountLine("/", "ext4") + mountLine("/mnt/nas", "nfs4"));
    ASSERT_TRUE(pool.runFileRead([&] { ranOn = std::this_thread::get_id(); }, 10s));
    EXPECT_NE(ranOn, here);
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    EXPECT_FALSE(pool.runFileRead([released] { released.wait(); }, 20ms));
    release->set_value();
}

// A look given up on a server's mount leaves the whole mount unanswered: no path on it is asked
// again (no second wait) until that look returns; another server, the folder above and a local
// disk are asked. On a local disk only the path given up on, and the paths below it, wait.
TEST(GuardedLook, AServerThatDidNotAnswerIsNotAskedAgainUntilItsLookReturns)
{
    MountTableFile table(mountLine("/", "ext4") + mountLine("/mnt/nas", "nfs4") +
                         mountLine("/mnt/other", "cifs"));
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    const auto stalled = [released] { released.wait(); };
    ASSERT_FALSE(GuardedLook::run("/mnt/nas/songs", stalled, 20ms));
    ASSERT_FALSE(GuardedLook::run("/srv/songs", stalled, 20ms));

    std::atomic<int> looks{0};
    const auto look = [&looks] { ++looks; };
    for (const char *path : {"/mnt/nas/songs", "/mnt/nas/songs/", "/mnt/nas/songs/a.kar",
                             "/mnt/nas/other/b.kar", "/mnt/nas", "/srv/songs/c.kar"})
        EXPECT_FALSE(GuardedLook::run(path, look, 10s)) << path;
    EXPECT_EQ(looks, 0);
    for (const char *path : {"/mnt/other/d.kar", "/mnt", "/srv/songs2", "/srv"})
        EXPECT_TRUE(GuardedLook::run(path, look, 10s)) << path;

    release->set_value();
    for (int i = 0; i < 5000 && (GuardedLook::unanswered("/mnt/nas/other") ||
                                 GuardedLook::unanswered("/srv/songs"));
         ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(GuardedLook::run("/mnt/nas/other/b.kar", look, 10s));
    EXPECT_TRUE(GuardedLook::run("/srv/songs/c.kar", look, 10s));
    EXPECT_EQ(looks, 6);
}

// A share reached by another road is the same server: a look given up by one road leaves the
// share unanswered by its mount point, a second mount point of its file system (a bind mount)
// and symbolic links on a local disk that lead onto it, until the look returns. A link on the
// share itself is not read (reading it would ask the server).
TEST(GuardedLook, AServerThatDidNotAnswerIsNotAskedAgainByAnyRoadThatLeadsToIt)
{
    QTemporaryDir dir;
    const QByteArray top = QFile::encodeName(dir.path());
    const QByteArray share = top + "/nas", bound = top + "/bound", local = top + "/local";
    ASSERT_TRUE(QDir().mkpath(share + "/songs") && QDir().mkpath(local));
    const std::pair<QByteArray, QByteArray> links[] = {
        {share, top + "/link"},        {"nas/songs", top + "/relative"}, {"link", top + "/chain"},
        {"local/../nas", top + "/up"}, {local, share + "/songs/inner"},  {local, top + "/toLocal"}};
    for (const auto &[target, link] : links)
        ASSERT_EQ(::symlink(target.constData(), link.constData()), 0) << link.constData();
    MountTableFile table(mountLine("/", "ext4") + mountLine(share, "nfs4", "0:77") +
                         mountLine(bound, "nfs4", "0:77") + mountLine(top + "/other", "cifs"));

    const QByteArray roads[] = {share + "/a.kar",
                                bound + "/songs/a.kar",
                                top + "/link/songs/a.kar",
                                top + "/relative/a.kar",
                                top + "/chain/a.kar",
                                top + "/up/songs/a.kar",
                                share + "/songs/inner/a.kar"};
    const QByteArray elsewhere[] = {top + "/other/a.kar", local + "/a.kar", top + "/toLocal/a.kar",
                                    top};
    for (const QByteArray &givenUp : {bound + "/b.kar", top + "/link/songs/b.kar"}) {
        auto release = std::make_shared<std::promise<void>>();
        std::shared_future<void> released = release->get_future().share();
        ASSERT_FALSE(GuardedLook::run(
            givenUp, [released] { released.wait(); }, 20ms));

        std::atomic<int> looks{0};
        const auto look = [&looks] { ++looks; };
        for (const QByteArray &road : roads)
            EXPECT_FALSE(GuardedLook::run(road, look, 10s))
                << givenUp.constData() << " then " << road.constData();
        EXPECT_EQ(looks, 0) << "the server was asked again";
        for (const QByteArray &path : elsewhere)
            EXPECT_TRUE(GuardedLook::run(path, look, 10s)) << path.constData();

        release->set_value();
        for (int i = 0; i < 5000 && GuardedLook::unanswered(share); ++i)
            std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(GuardedLook::run(top + "/chain/a.kar", look, 10s));
    }
}

// Looks that share a budget hold the caller one read time limit in all: once a stalled look
// has used it up, the next one is not made.
TEST(GuardedLook, LooksSharingABudgetWaitOneReadTimeLimitInAll)
{
    MountTableFile table(MountTableFile::withNetworkFolder());
    const ReadTimeLimit limit(30);
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    LookBudget budget;
    EXPECT_FALSE(budget.run("/mnt/nas/one", [released] { released.wait(); }));
    auto asked = std::make_shared<std::atomic<bool>>(false);
    EXPECT_FALSE(budget.run("/mnt/nas/two", [asked] { *asked = true; }));
    EXPECT_FALSE(*asked);
    release->set_value();
}
