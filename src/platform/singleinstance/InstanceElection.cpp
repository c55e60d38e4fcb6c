#include "platform/singleinstance/InstanceElection.h"

#include "platform/singleinstance/HandOverServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

InstanceElection::InstanceElection() = default;
InstanceElection::InstanceElection(InstanceElection &&) noexcept = default;
InstanceElection &InstanceElection::operator=(InstanceElection &&) noexcept = default;
InstanceElection::~InstanceElection() = default;

InstanceElection ElectInstance(const QString &socketPath, int connectTimeoutMs)
{
    InstanceElection election;
    if (socketPath.isEmpty())
        return election;
    QLockFile lock(socketPath + QStringLiteral(".lock"));
    if (!lock.tryLock(10 * connectTimeoutMs))
        return election;

    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(socketPath);
    if (socket->waitForConnected(connectTimeoutMs)) {
        election.role = InstanceElection::Second;
        election.connection = std::move(socket);
        return election;
    }

    // Nobody answers: a socket file left there belongs to a copy that is gone.
    QLocalServer::removeServer(socketPath);
    auto server = std::make_unique<HandOverServer>();
    if (server->listen(socketPath)) {
        election.role = InstanceElection::First;
        election.server = std::move(server);
    }
    return election;
}
