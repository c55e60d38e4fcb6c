/*
 * Checks how copies of the program decide which one stays. ElectInstance on the per-user socket
 * path makes the first copy listen through a HandOverServer and connects each later one, which can
 * then pass its command line with HandOverCommandLine. Further tests cover a socket left by a dead
 * copy and copies that start together. Others cover copies that start while the first is blocked,
 * and a first copy that stops listening. The rest cover the newline framing used on the connection
 * and where the socket path is placed.
 */
#include "platform/singleinstance/HandOverClient.h"
#include "platform/singleinstance/HandOverFraming.h"
#include "platform/singleinstance/HandOverServer.h"
#include "platform/singleinstance/InstanceElection.h"
#include "platform/singleinstance/InstanceSocket.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

TEST(InstanceElection, FirstListensAndTheNextConnects)
{
    TempAppHome home;
    const QString path = instanceSocketPath();
    // The path is in the temporary home's runtime folder, with the effective user id in the name,
    // so each user gets a name of their own.
    EXPECT_EQ(path, home.root() + QStringLiteral("/runtime/zelvio-%1").arg(::geteuid()));

    InstanceElection first = ElectInstance(path);
    ASSERT_EQ(first.role, InstanceElection::First);
    // The socket file must be neither readable nor writable by other users.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    InstanceElection second = ElectInstance(path);
    EXPECT_EQ(second.role, InstanceElection::Second);
    ASSERT_NE(second.connection, nullptr);
    EXPECT_EQ(second.connection->state(), QLocalSocket::ConnectedState);
}

TEST(InstanceElection, SocketLeftByACopyThatIsGoneIsTakenOver)
{
    TempAppHome home;
    const QString path = instanceSocketPath();
    // A bound socket whose process went away: the file stays, nobody listens.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The socket is bound but never listened on, then closed, which leaves a file that nobody
    // answers on.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // strncpy leaves the last byte of sun_path zero, so the name stays terminated even when it is
    // long.
    std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    InstanceElection election = ElectInstance(path, 500);
    EXPECT_EQ(election.role, InstanceElection::First);
    ASSERT_NE(election.server, nullptr);
    election.server->close();
    // Closing the server that took over removes the socket file.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(InstanceElection, CopiesStartedTogetherElectOne)
{
    TempAppHome home;
    const QString path = instanceSocketPath();
    QSemaphore bothElected;
    InstanceElection::Role otherRole = InstanceElection::Alone;
    // The other copy keeps (and finally drops) what it won in its own thread.
    QThread *other = QThread::create([&] {
        InstanceElection b = ElectInstance(path);
        otherRole = b.role;
        // The thread keeps its election result until the main thread has elected too, so neither
        // side can release the socket before the other has tried.
        bothElected.acquire();
    });
    other->start();
    InstanceElection a = ElectInstance(path);
    bothElected.release();
    other->wait();
    delete other;
    // Exactly one of the two may be First, whichever of them wins the race.
    const int firsts = (a.role == InstanceElection::First) + (otherRole == InstanceElection::First);
    EXPECT_EQ(firsts, 1);
}

TEST(InstanceElection, ABusyFirstCopyKeepsItsSocketAndGetsEveryCommandLine)
{
    TempAppHome home;
    const QString path = instanceSocketPath();
    InstanceElection first = ElectInstance(path);
    ASSERT_EQ(first.role, InstanceElection::First);
    QStringList received;
    QObject::connect(first.server.get(), &HandOverServer::textReceived,
                     [&](const QString &text) { received << text; });

    // Sixty copies start while the first one's event loop is blocked for 5 s: more than
    // the socket's backlog and longer than one connection attempt waits.
    constexpr int Copies = 60;
    std::atomic<int> seconds{0}, firsts{0}, sent{0};
    QList<QThread *> copies;
    for (int i = 0; i < Copies; ++i) {
        copies << QThread::create([&, i] {
            // A copy that came out First here would mean the busy first copy had lost its socket.
            InstanceElection e = ElectInstance(path, 1000, 30000);
            if (e.role == InstanceElection::First)
                ++firsts;
            if (e.role != InstanceElection::Second)
                return;
            ++seconds;
            const auto result =
                HandOverCommandLine(*e.connection, QStringLiteral("/s/%1.kar").arg(i), 30000);
            sent += result == HandOverResult::Sent;
        });
        copies.last()->start();
    }
    // Blocking the main thread keeps the first copy from accepting anything for 5 s. qWaitFor then
    // runs its event loop, so the connections that queued up are served.
    QThread::sleep(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == Copies; }, 30000));
    for (QThread *copy : copies) {
        copy->wait();
        delete copy;
    }
    EXPECT_EQ(firsts, 0);
    EXPECT_EQ(seconds, Copies);
    EXPECT_EQ(sent, Copies);
    // After sorting, removeDuplicates returning 0 shows that no command line came twice, and the
    // size shows that none was lost.
    received.sort();
    EXPECT_EQ(received.removeDuplicates(), 0);
    EXPECT_EQ(received.size(), Copies);
    EXPECT_TRUE(first.server->isListening());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(path + ".owner"));
}

TEST(InstanceElection, ACopyThatNobodyAnswersGivesUpWithoutTakingTheSocket)
{
    TempAppHome home;
    const QString path = instanceSocketPath();
    InstanceElection first = ElectInstance(path);
    ASSERT_EQ(first.role, InstanceElection::First);
    // The first copy stops listening but lives on: its owner lock still holds.
    first.server->close();
    // The owner is still alive but not answering, so the late copy reports Unanswered, gets no
    // server and does not take the socket over.
    InstanceElection late = ElectInstance(path, 200, 600);
    EXPECT_EQ(late.role, InstanceElection::Unanswered);
    EXPECT_EQ(late.server, nullptr);
}

TEST(HandOverFraming, AnyTextArrivesWhole)
{
    for (const QByteArray &text :
         {QByteArray(""), QByteArray("/a.kar"), QByteArray("/new\nline.kar /b.kar"),
          QByteArray("back\\slash\\n \\"), QByteArray("\n\n")}) {
        // Whatever the text holds, even newlines and backslashes, the framed form has exactly one
        // newline, at its end. A reader can therefore split messages on newlines.
        const QByteArray framed = HandOverFraming::frame(text);
        EXPECT_EQ(framed.count('\n'), 1);
        EXPECT_TRUE(framed.endsWith('\n'));
        EXPECT_EQ(HandOverFraming::unframe(framed.chopped(1)), text);
    }
    // A trailing lone backslash and an unknown escape are both rejected with nullopt rather than
    // guessed at.
    EXPECT_EQ(HandOverFraming::unframe("broken\\"), std::nullopt);
    EXPECT_EQ(HandOverFraming::unframe("\\x"), std::nullopt);
}

TEST(InstanceSocket, RuntimeFolderOpenToOthersIsNotUsed)
{
    TempAppHome home;
    const QString runtime = home.root() + "/runtime";
    ::chmod(QFile::encodeName(runtime).constData(), 0777);
    qputenv("TMPDIR", QFile::encodeName(home.root()));
    const QString name = QStringLiteral("zelvio-%1").arg(::geteuid());
    EXPECT_EQ(instanceSocketPath(), home.root() + "/" + name + "/" + name);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    EXPECT_EQ(instanceSocketPath(), runtime + "/" + name);
    qunsetenv("TMPDIR");
}

TEST(InstanceSocket, WithoutRuntimeFolderAPrivateFolderOfOurOwnIsUsed)
{
    TempAppHome home;
    // Without XDG_RUNTIME_DIR, the path falls back to a folder under TMPDIR, created with no group
    // or other access.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(home.root()));
    const QString name = QStringLiteral("zelvio-%1").arg(::geteuid());
    const QString folder = home.root() + "/" + name;
    EXPECT_EQ(instanceSocketPath(), folder + "/" + name);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(folder).permissions() & others, QFile::Permissions()) << "0700";

    // A link in its place is refused; so is a folder of another user (as root).
    QDir(folder).removeRecursively();
    QDir().mkpath(home.root() + "/elsewhere");
    // A symbolic link where the private folder should be gives an empty path.
    QFile::link(home.root() + "/elsewhere", folder);
    EXPECT_EQ(instanceSocketPath(), QString());
    if (::geteuid() == 0) {
        QFile::remove(folder);
        QDir().mkpath(folder);
        // Only root can hand the folder to another user id. makePrivateFolder then refuses a
        // folder belonging to another user.
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        EXPECT_FALSE(makePrivateFolder(folder));
    }
    qunsetenv("TMPDIR");
}
