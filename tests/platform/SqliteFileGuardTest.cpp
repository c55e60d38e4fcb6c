#include "platform/db/SqliteFileGuard.h"
#include "platform/db/DbConnection.h"
#include "platform/guarded/GuardedCall.h"
#include "support/MountTableFile.h"
#include "support/ReadTimeLimit.h"
#include "support/StalledDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <thread>

namespace {

using Call = SqliteFileGuard::Call;

// Who makes the database's calls: the window's thread waits for a call at most its patience,
// any other thread the read time limit.
enum class Caller { Window, Worker };

const char *nameOf(Caller caller)
{
    return caller == Caller::Window ? "on the window's thread" : "on a worker thread";
}

// A thread of its own that runs what it is given in turn: a connection is used on the thread
// that opened it.
class WorkerThread {
public:
    WorkerThread()
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
    }
    ~WorkerThread()
    {
        m_thread.quit();
        m_thread.wait();
    }
    template <typename Work> auto run(Work work)
    {
        decltype(work()) answer{};
        QMetaObject::invokeMethod(
            &m_context, [&] { answer = work(); }, Qt::BlockingQueuedConnection);
        return answer;
    }

private:
    QThread m_thread;
    QObject m_context;
};

// Runs `work` on the caller's thread and answers what it answers.
template <typename Work> auto runBy(Caller caller, WorkerThread &worker, Work work)
{
    if (caller == Caller::Window)
        return work();
    return worker.run(work);
}

constexpr int LimitMs = 400;
constexpr int LyricsBytes = 20000; // a row that spans several pages

// A song database in a folder that counts as a server's share: every call on its files is
// guarded. Three rows, each with lyrics over several pages.
struct DatabaseOnAShare : ::testing::Test {
    DatabaseOnAShare()
    {
        SqliteFileGuard::install();
        sqlite3 *raw = nullptr;
        sqlite3_open(name.constData(), &raw);
        sqlite3_exec(raw,
                     "CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Name TEXT, Lyrics BLOB);"
                     "INSERT INTO Songs (Name, Lyrics) VALUES ('One', zeroblob(20000)),"
                     " ('Two', zeroblob(20000)), ('Three', zeroblob(20000));",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }

    std::unique_ptr<DbConnection> open()
    {
        DbError error;
        auto db = openSongDatabase(path, error);
        EXPECT_FALSE(error) << error.description.toStdString();
        return db;
    }
    // The server has answered every call left out, and each call handed on behind one has run.
    void waitForAnswers()
    {
        QElapsedTimer waited;
        waited.start();
        while (SqliteFileGuard::callsOut(path)) {
            ASSERT_LT(waited.elapsed(), 5000) << "a call on the database never answered";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The descriptors of this process open on the database file.
    int descriptorsOnTheFile() const
    {
        int open = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo &fd :
             fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            open += fd.symLinkTarget() == QFileInfo(path).canonicalFilePath();
        return open;
    }

    QTemporaryDir dir;
    MountTableFile mounts{mountLine("/", "ext4") + mountLine(dir.path().toUtf8(), "nfs4")};
    QString path = dir.filePath("songs.zdb");
    QByteArray name = QFile::encodeName(path);
    QByteArray journal = name + "-journal";
    ReadTimeLimit limit{LimitMs};
};

} // namespace

// A read the server does not answer fails its statement: on the window's thread within its
// patience, elsewhere at the read time limit. While it is out no later call at its path is made
// (the next statement fails without one), and once the server answers the database reads again.
TEST_F(DatabaseOnAShare, AReadNotAnsweredFailsItsStatementAndHoldsEveryLaterCallAtItsPath)
{
    for (const Caller caller : {Caller::Window, Caller::Worker}) {
        SCOPED_TRACE(nameOf(caller));
        WorkerThread worker;
        std::unique_ptr<DbConnection> db = runBy(caller, worker, [this] { return open(); });
        ASSERT_TRUE(db);
        const auto count = [&db] {
            QVariant songs;
            DbError error = db->scalar("SELECT COUNT(*) FROM Songs", {}, songs);
            return std::make_pair(error, songs.toInt());
        };
        StalledDatabase stalled(dir.path().toUtf8());
        stalled.stall(
            [this](const QByteArray &at, Call call) { return at == name && call == Call::Read; });

        QElapsedTimer took;
        took.start();
        const auto [error, songs] = runBy(caller, worker, count);
        const qint64 firstMs = took.elapsed();
        EXPECT_EQ(error.number, DbError::NotAnswered) << error.description.toStdString();
        EXPECT_EQ(error.file, path);
        if (caller == Caller::Window) {
            EXPECT_LT(firstMs, GuardedCall::WindowPatience.count() + 150);
        } else {
            EXPECT_GE(firstMs, LimitMs - 20);
            EXPECT_LT(firstMs, LimitMs + 1000);
        }

        took.restart();
        EXPECT_EQ(runBy(caller, worker, count).first.number, DbError::NotAnswered);
        EXPECT_LT(took.elapsed(), 100) << "the next statement waited on the server again";
        const QList<StalledDatabase::Made> made = stalled.calls();
        const auto held = std::find_if(made.begin(), made.end(),
                                       [](const StalledDatabase::Made &m) { return m.held; });
        ASSERT_NE(held, made.end());
        EXPECT_EQ(std::count_if(held + 1, made.end(),
                                [this](const StalledDatabase::Made &m) { return m.path == name; }),
                  0)
            << "a call at the path was made while an earlier one was out";

        stalled.release();
        waitForAnswers();
        const auto [after, songsAfter] = runBy(caller, worker, count);
        EXPECT_FALSE(after) << after.description.toStdString();
        EXPECT_EQ(songsAfter, 3);
        runBy(caller, worker, [&db] {
            db.reset();
            return 0;
        });
    }
}

// A commit whose write, sync or delete the server does not answer until later: the host is told
// the row was not saved; the file is whole afterwards, with every row committed before, and the
// row of the failed commit either all there or not there at all.
TEST_F(DatabaseOnAShare, AStalledCommitLeavesTheFileWholeAndSaysTheRowWasNotSaved)
{
    struct Case {
        const char *name;
        bool journalFile; // the journal's call, else the database's
        Call call;
        Caller caller;
    };
    const Case cases[] = {
        {"the database's write", false, Call::Write, Caller::Window},
        {"the database's write", false, Call::Write, Caller::Worker},
        {"the database's sync", false, Call::Sync, Caller::Window},
        {"the journal's write", true, Call::Write, Caller::Window},
        {"the journal's sync", true, Call::Sync, Caller::Window},
        {"the journal's delete", true, Call::Delete, Caller::Window},
        {"the journal's delete", true, Call::Delete, Caller::Worker},
    };
    int before = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + nameOf(c.caller));
        WorkerThread worker;
        std::unique_ptr<DbConnection> db = runBy(c.caller, worker, [this] { return open(); });
        ASSERT_TRUE(db);
        ASSERT_FALSE(runBy(c.caller, worker, [&db] {
            return db->exec("INSERT INTO Songs (Name, Lyrics) VALUES ('Before', ?)",
                            {QByteArray(LyricsBytes, 'b')});
        }));
        ++before;
        const QByteArray lyrics(LyricsBytes, 'd');
        {
            StalledDatabase stalled(dir.path().toUtf8());
            const QByteArray at = c.journalFile ? journal : name;
            stalled.stall([at, c](const QByteArray &path, Call call) {
                return path == at && call == c.call;
            });
            const DbError failed = runBy(c.caller, worker, [&db, &lyrics] {
                if (DbError e = db->begin())
                    return e;
                if (DbError e =
                        db->exec("INSERT INTO Songs (Name, Lyrics) VALUES ('During', ?)", {lyrics}))
                    return e;
                return db->commit();
            });
            EXPECT_EQ(failed.number, DbError::NotAnswered) << failed.description.toStdString();
            EXPECT_GT(stalled.held(), 0);
            QElapsedTimer closing;
            closing.start();
            runBy(c.caller, worker, [&db] {
                db.reset();
                return 0;
            });
            EXPECT_LT(closing.elapsed(), 300) << "the close waited for the server";
        } // the server answers
        waitForAnswers();

        auto after = open();
        ASSERT_TRUE(after);
        QVariant verdict, kept, during;
        EXPECT_FALSE(after->scalar("PRAGMA integrity_check", {}, verdict));
        EXPECT_EQ(verdict.toString(), "ok");
        EXPECT_FALSE(after->scalar("SELECT COUNT(*) FROM Songs WHERE Name <> 'During'", {}, kept));
        EXPECT_EQ(kept.toInt(), before);
        ResultTable rows;
        EXPECT_FALSE(after->query("SELECT Lyrics FROM Songs WHERE Name = 'During'", {}, rows));
        ASSERT_LE(rows.rowCount(), 1);
        if (rows.rowCount() == 1) {
            EXPECT_EQ(rows.value(0, 0).toByteArray(), lyrics) << "a row saved in part";
        }
        after->exec("DELETE FROM Songs WHERE Name = 'During'");
    }
}

// A file SQLite closes while a call on it is still out stays open until that call has answered,
// and is closed then: the close does not wait for the server.
TEST_F(DatabaseOnAShare, AFileClosedUnderACallStillOutIsClosedOnceThatCallHasAnswered)
{
    auto db = open();
    ASSERT_TRUE(db);
    StalledDatabase stalled(dir.path().toUtf8());
    stalled.stall(
        [this](const QByteArray &at, Call call) { return at == name && call == Call::Read; });
    QVariant songs;
    ASSERT_EQ(db->scalar("SELECT COUNT(*) FROM Songs", {}, songs).number, DbError::NotAnswered);
    QElapsedTimer closing;
    closing.start();
    db.reset();
    EXPECT_LT(closing.elapsed(), 100);
    const auto closes = [&stalled, this] {
        const QList<StalledDatabase::Made> made = stalled.calls();
        return std::count_if(made.begin(), made.end(), [this](const StalledDatabase::Made &m) {
            return m.path == name && m.call == Call::Close;
        });
    };
    EXPECT_EQ(closes(), 0) << "closed under the read";
    EXPECT_EQ(descriptorsOnTheFile(), 1);

    stalled.release();
    waitForAnswers();
    EXPECT_EQ(closes(), 1);
    EXPECT_EQ(descriptorsOnTheFile(), 0);
}
