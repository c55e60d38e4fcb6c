#pragma once

#include <QString>

#include <memory>

class HandOverServer;
class QLocalSocket;

// Decides whether this process is the first copy of the program (it then listens for the
// others) or a second one (it is then connected to the first). Connecting and listening
// happen under a lock file, so two copies started together elect one; a socket file is
// removed only after connecting to it failed.
struct InstanceElection {
    enum Role {
        First,  // `server` listens
        Second, // `connection` is connected to the running copy
        Alone,  // no socket could be had: run as the first copy without a server
    };
    Role role = Alone;
    std::unique_ptr<HandOverServer> server;
    std::unique_ptr<QLocalSocket> connection;

    InstanceElection();
    InstanceElection(InstanceElection &&) noexcept;
    InstanceElection &operator=(InstanceElection &&) noexcept;
    ~InstanceElection();
};

InstanceElection ElectInstance(const QString &socketPath, int connectTimeoutMs = 2000);
