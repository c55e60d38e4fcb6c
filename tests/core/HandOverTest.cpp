/*
 * Tests the single-instance hand-over. The test process runs Main with a fake engine and library
 * as the first copy, and its server listens on the instance socket. A second copy is either the
 * real program started in the songs folder or Main run on a thread. It sends its joined command
 * line, and the first copy's server keeps that text as its item and books the files. Tests wait
 * for the item, then check the bookings, the boxes and the call log, covering 64 KiB limits, a
 * stop text, the stored language, newlines in paths and a client run as another user.
 */
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/startup/Main.h"
#include "platform/IniFile.h"
#include "platform/messages/MessageCatalogue.h"
#include "platform/singleinstance/HandOverServer.h"
#include "platform/singleinstance/InstanceSocket.h"
#include "support/FakeMessageBoxes.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeEngine.h"
#include "support/fakes/FakeLibrary.h"
#include "support/fakes/FakeNeighbours.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Keeps the event loop running while it waits, so this process's server goes on serving until done
// holds or ms pass.
template <typename Pred> bool waitFor(Pred done, int ms = 20000)
{
    return QTest::qWaitFor(done, ms);
}

// The test process is the running copy: its server and start-up run here with a fake library;
// the real program, started in another folder, is the second copy.
class HandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets the shared settings so no earlier test's values carry over.
        Settings::instance().assign(Settings().values());
        // With a language stored, start-up goes ahead without the language dialog; the start-up
        // test rewrites the file without it to reach that dialog.
        home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=0\nRegistryUpdate=0\n");
        songs = home.root() + "/songs";
        QDir().mkpath(songs);
        for (const char *name : {"a.kar", "b.mid", "notes.txt"})
            QFile(songs + "/" + name).open(QIODevice::WriteOnly);

        // HandOverDuringStartUp clears startAtOnce in its constructor, which runs before SetUp,
        // and then starts the first copy itself.
        if (startAtOnce)
            startFirstCopy();
    }

    // start must return no exit code, as a copy that keeps running does, and must leave a server.
    // Second copies return 0 instead.
    void startFirstCopy(std::function<void(Settings &, IniFile &)> languageDialog = {})
    {
        Main::Services s;
        s.engine = &fakes.engine;
        s.socketPath = instanceSocketPath();
        s.languageDialog = std::move(languageDialog);
        first = std::make_unique<Main>(s);
        ASSERT_EQ(first->start({}, home.root()), std::nullopt);
        ASSERT_NE(first->server(), nullptr);
    }
    void TearDown() override
    {
        // The first copy and its server are destroyed before the home's folders go, and any
        // catalogue a test set is cleared.
        first.reset();
        setMessageCataloguePath(QString());
    }

    // Runs the program with `arguments` in the songs folder; returns its exit code.
    int runSecondCopy(const QStringList &arguments)
    {
        QProcess second;
        second.setProgram(QCoreApplication::applicationDirPath() + "/zelvio");
        second.setArguments(arguments);
        second.setWorkingDirectory(songs);
        second.start();
        // The child is polled rather than waited on in a blocking call, so this process's server
        // can accept its text meanwhile.
        EXPECT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }))
            << "the second copy ends by itself";
        // A crash reads as -1, never as a leftover code.
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    // Waits until this copy's server holds `text` as its item: the text has arrived and its
    // steps have run.
    bool received(const QString &text)
    {
        // The item changes only after the server has read a text and run its steps, so a match
        // marks the end of handling.
        return waitFor([&] { return first->server()->item() == text; });
    }

    TempAppHome home;
    FakeNeighbours fakes;
    QString songs;
    std::unique_ptr<Main> first;
    bool startAtOnce = true;
};

class HandOverDuringStartUp : public HandOver {
protected:
    HandOverDuringStartUp() { startAtOnce = false; }
};

} // namespace

TEST_F(HandOverDuringStartUp, TextsThatComeBeforeTheWindowsWaitForThem)
{
    home.writeFile("ZELVIO.INI", "[SETUP]\nRegistryUpdate=0\n");
    // The language dialog of a first start lets events through: a second copy comes then.
    startFirstCopy([&](Settings &, IniFile &) {
        EXPECT_EQ(runSecondCopy({songs + "/a.kar"}), 0);
        EXPECT_TRUE(received(songs + "/a.kar"));
        EXPECT_TRUE(fakes.library.booked.isEmpty());
    });
    // Once start-up ends, the waiting name is booked, after LoadChords in the log.
    EXPECT_EQ(fakes.library.booked, QStringList({songs + "/a.kar"}));
    const QStringList &calls = fakes.log.calls;
    EXPECT_LT(calls.indexOf("LoadChords"), calls.indexOf("BookSong " + songs + "/a.kar"));
}

TEST_F(HandOver, QueuedRelativeNameIsBookedFromTheSecondCopysFolder)
{
    // The second copy joins the relative name to its own folder before sending.
    EXPECT_EQ(runSecondCopy({"/queue", "a.kar"}), 0);
    ASSERT_TRUE(received("/queue " + songs + "/a.kar"));
    EXPECT_EQ(fakes.library.booked, QStringList({songs + "/a.kar"}));
    EXPECT_TRUE(fakes.log.starting("PlaySong").isEmpty());
}

TEST_F(HandOver, AnyCharacterAfterTheQueueWordIsDropped)
{
    EXPECT_EQ(runSecondCopy({"/QUEUEX" + songs + "/a.kar"}), 0);
    ASSERT_TRUE(received("/QUEUEX" + songs + "/a.kar"));
    EXPECT_EQ(fakes.library.booked, QStringList({songs + "/a.kar"}));
}

TEST_F(HandOver, TwoNamesAreBookedInOrderAndOnlyExistingFilesOfAKnownType)
{
    EXPECT_EQ(runSecondCopy({songs + "/b.mid", songs + "/a.kar"}), 0);
    ASSERT_TRUE(received(songs + "/b.mid " + songs + "/a.kar"));
    EXPECT_EQ(fakes.library.booked, QStringList({songs + "/b.mid", songs + "/a.kar"}));

    fakes.library.booked.clear();
    EXPECT_EQ(runSecondCopy({songs + "/missing.kar", songs + "/notes.txt"}), 0);
    ASSERT_TRUE(received(songs + "/missing.kar " + songs + "/notes.txt"));
    EXPECT_TRUE(fakes.library.booked.isEmpty());
}

TEST_F(HandOver, StopTextMakesLaterCopiesSendNothing)
{
    // With the stop text as the item, the second copy still exits 0, but the item and the bookings
    // stay as they were.
    first->server()->setItem("!!STOPPETE!!");
    EXPECT_EQ(runSecondCopy({songs + "/a.kar"}), 0);
    QTest::qWait(200);
    EXPECT_TRUE(fakes.library.booked.isEmpty());
    EXPECT_EQ(first->server()->item(), "!!STOPPETE!!");
}

TEST_F(HandOver, SecondCopyWithoutArgumentsShowsMessage567AndSendsNothing)
{
    setMessageCataloguePath(home.writeFile("lang/ZelMessE.txt", "567\tAlready running\n"));
    FakeMessageBoxes boxes;
    std::optional<int> code;
    // Main runs on a thread because it talks to this process's own server, which needs this
    // thread's event loop free.
    QThread *client = QThread::create([&] {
        Main::Services s;
        s.socketPath = instanceSocketPath();
        Main second(s);
        code = second.start({}, songs);
    });
    client->start();
    EXPECT_TRUE(waitFor([&] { return client->isFinished(); }));
    delete client;
    // Without arguments the copy exits 0 after one foreground box with message 567. The item keeps
    // its starting value AZZ!!.
    EXPECT_EQ(code, std::optional<int>(0));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Already running");
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_EQ(boxes.shown[0].title, "Zelvio");
    EXPECT_TRUE(boxes.shown[0].foreground);
    QTest::qWait(100);
    EXPECT_EQ(first->server()->item(), "AZZ!!");
    EXPECT_TRUE(fakes.library.booked.isEmpty());
}

// The second copy tells it in the host's language; a language number beyond what a Long
// holds names no language (English), not the one of its low 32 bits.
TEST_F(HandOver, SecondCopyTellsItInTheStoredLanguage)
{
    home.writeFile("lang/ZelMessE.txt", "567\tAlready running\n");
    home.writeFile("lang/ZelMessI.txt", "567\tGia avviato\n");
    struct Case {
        const char *language;
        const char *text;
    };
    // Language 1 gives the ZelMessI text. 4294967297 is 2^32 + 1 and -4294967295 is -2^32 + 1;
    // both have low 32 bits of 1, yet each must give English.
    for (const Case &c : {Case{"1", "Gia avviato"}, Case{"4294967297", "Already running"},
                          Case{"-4294967295", "Already running"}}) {
        SCOPED_TRACE(c.language);
        IniFile(home.appFolder() + "ZELVIO.INI").writeString("SETUP", "Language", c.language);
        FakeMessageBoxes boxes;
        QThread *client = QThread::create([&] {
            Main::Services s;
            s.socketPath = instanceSocketPath();
            Main(s).start({}, songs);
        });
        client->start();
        EXPECT_TRUE(waitFor([&] { return client->isFinished(); }));
        delete client;
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text.toStdString(), c.text);
    }
    // The second copies ran in this process, so catalogue 0 is loaded again for later tests.
    useLanguageCatalogue(0);
}

TEST_F(HandOver, APathHoldingANewlineArrivesWhole)
{
    // The newline must not split the text, so the whole name is booked first.
    const QString odd = songs + "/new\nline.kar";
    QFile(odd).open(QIODevice::WriteOnly);
    EXPECT_EQ(runSecondCopy({odd, songs + "/a.kar"}), 0);
    ASSERT_TRUE(received(odd + " " + songs + "/a.kar"));
    EXPECT_EQ(fakes.library.booked, QStringList({odd, songs + "/a.kar"}));
}

TEST_F(HandOver, CommandLineOver64KiBIsRefusedWithAMessage)
{
    setMessageCataloguePath(home.writeFile("lang/ZelMessE.txt", "2661\tToo long\n"));
    FakeMessageBoxes boxes;
    QStringList names;
    // 4000 names of at least 22 characters each, blank included, come to over 88,000 characters,
    // beyond 64 KiB.
    for (int i = 0; i < 4000; ++i)
        names << songs + QStringLiteral("/song number %1.kar").arg(i);
    std::optional<int> code;
    QThread *client = QThread::create([&] {
        Main::Services s;
        s.socketPath = instanceSocketPath();
        Main second(s);
        code = second.start(names, songs);
    });
    client->start();
    EXPECT_TRUE(waitFor([&] { return client->isFinished(); }));
    delete client;
    EXPECT_EQ(code, std::optional<int>(0));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Too long");
    // The refused line never reaches the server: the item keeps its starting value.
    EXPECT_EQ(first->server()->item(), "AZZ!!");
}

TEST_F(HandOver, TextLongerThan64KiBClosesTheConnection)
{
    QByteArray text;
    // About 1 MiB on a raw socket: the server closes the connection and books nothing.
    while (text.size() < 1024 * 1024)
        text += (songs + "/a.kar ").toUtf8();
    QLocalSocket client;
    client.connectToServer(first->server()->path());
    client.write(text + '\n');
    EXPECT_TRUE(waitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    QTest::qWait(50);
    EXPECT_TRUE(fakes.library.booked.isEmpty());
    EXPECT_EQ(first->server()->item(), "AZZ!!");
}

TEST_F(HandOver, AnotherUserBooksNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";

    // Open the way to the socket, so that only the server's own check stands in the way.
    const QByteArray path = QFile::encodeName(first->server()->path());
    // Mode 0711 lets other users pass through the folders without listing them, and 0777 opens the
    // socket itself.
    for (const QString &dir : {home.root(), home.root() + "/runtime"})
        ::chmod(QFile::encodeName(dir).constData(), 0711);
    ::chmod(path.constData(), 0777);
    const QByteArray line = (songs + "/a.kar\n").toUtf8();

    // The child sends one line as uid and gid 65534. Exit codes 2 and 3 mark a failed switch or
    // connect, so 0 shows the socket was reached.
    const pid_t child = ::fork();
    if (child == 0) {
        // Only plain system calls from here on.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
            ::_exit(3);
        ::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL);
        char buffer[64];
        // Reads until the server closes, so the child ends only after the server has dealt with
        // it.
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        ::close(fd);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    // waitpid with WNOHANG inside waitFor keeps this server running while the child talks to it.
    EXPECT_TRUE(waitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user reached the socket";
    QTest::qWait(100);
    EXPECT_TRUE(fakes.library.booked.isEmpty());
    EXPECT_EQ(first->server()->item(), "AZZ!!");

    // The same user still gets through (a runtime folder open to others is not used).
    ::chmod(QFile::encodeName(home.root() + "/runtime").constData(), 0700);
    // With the runtime folder closed again to others, a second copy by the same user is booked as
    // usual.
    EXPECT_EQ(runSecondCopy({songs + "/a.kar"}), 0);
    ASSERT_TRUE(received(songs + "/a.kar"));
    EXPECT_EQ(fakes.library.booked, QStringList({songs + "/a.kar"}));
}
