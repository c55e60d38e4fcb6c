#include "platform/singleinstance/HandOverServer.h"
#include "platform/singleinstance/InstanceElection.h"
#include "platform/singleinstance/InstanceSocket.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

TEST(InstanceElection, FirstListensAndTheNextConnects)
{
    TempAppHome home;
    const QString path = instanceSocketPath();
    EXPECT_EQ(path, home.root() + QStringLiteral("/runtime/zelvio-%1").arg(::geteuid()));

    InstanceElection first = ElectInstance(path);
    ASSERT_EQ(first.role, InstanceElection::First);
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
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    InstanceElection election = ElectInstance(path, 500);
    EXPECT_EQ(election.role, InstanceElection::First);
    ASSERT_NE(election.server, nullptr);
    election.server->close();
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
        bothElected.acquire();
    });
    other->start();
    InstanceElection a = ElectInstance(path);
    bothElected.release();
    other->wait();
    delete other;
    const int firsts = (a.role == InstanceElection::First) + (otherRole == InstanceElection::First);
    EXPECT_EQ(firsts, 1);
}

TEST(InstanceSocket, WithoutRuntimeFolderAPrivateFolderOfOurOwnIsUsed)
{
    TempAppHome home;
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
    QFile::link(home.root() + "/elsewhere", folder);
    EXPECT_EQ(instanceSocketPath(), QString());
    if (::geteuid() == 0) {
        QFile::remove(folder);
        QDir().mkpath(folder);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        EXPECT_FALSE(makePrivateFolder(folder));
    }
    qunsetenv("TMPDIR");
}
