#include "platform/singleinstance/InstanceElection.h"

#include "platform/singleinstance/HandOverServer.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

InstanceElection::InstanceElection() = default;
InstanceElection::InstanceElection(InstanceElection &&) noexcept = default;
InstanceElection &InstanceElection::operator=(InstanceElection &&) noexcept = default;
InstanceElection::~InstanceElection()
{
    // The server removes the socket file before the owner lock goes.
    server.reset();
    ownerLock.reset();
}

namespace {

constexpr int RetryPauseMs = 200;

std::unique_ptr<QLocalSocket> connectTo(const QString &socketPath, int timeoutMs)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(socketPath);
    if (socket->waitForConnected(timeoutMs))
        return socket;
    return nullptr;
}

// One round under the election lock. Returns false when the round decided nothing (another
// copy holds the election lock, or a live copy owns the socket but did not answer), so the
// caller may try again.
bool electOnce(InstanceElection &election, const QString &socketPath, int connectTimeoutMs)
{
    QLockFile electionLock(socketPath + QStringLiteral(".lock"));
    if (!electionLock.tryLock(connectTimeoutMs))
        return electionLock.error() != QLockFile::LockFailedError; // else Alone

    if (auto socket = connectTo(socketPath, connectTimeoutMs)) {
        election.role = InstanceElection::Second;
        election.connection = std::move(socket);
        return true;
    }

    auto owner = std::make_unique<QLockFile>(socketPath + QStringLiteral(".owner"));
    owner->setStaleLockTime(0); // stale only when its process is gone, however old
    if (!owner->tryLock(0))
        return owner->error() != QLockFile::LockFailedError; // busy owner: try again

    // The owner is gone: a socket file left there is dead.
    QLocalServer::removeServer(socketPath);
    auto server = std::make_unique<HandOverServer>();
    if (server->listen(socketPath)) {
        election.role = InstanceElection::First;
        election.server = std::move(server);
        election.ownerLock = std::move(owner);
    }
    return true;
}

} // namespace

InstanceElection ElectInstance(const QString &socketPath, int connectTimeoutMs, int patienceMs)
{
    InstanceElection election;
    if (socketPath.isEmpty())
        return election;
    const QDeadlineTimer deadline(patienceMs);
    while (!electOnce(election, socketPath, connectTimeoutMs)) {
        if (deadline.hasExpired()) {
            election.role = InstanceElection::Unanswered;
            return election;
        }
        QThread::msleep(RetryPauseMs);
    }
    return election;
}
