#pragma once

#include <QString>

#include <memory>

class HandOverServer;
class QLocalSocket;
class QLockFile;

// Decides whether this process is the first copy of the program (it then listens for the
// others) or a second one (it is then connected to the first). Connecting and listening
// happen under a short election lock, so two copies started together elect one. The first
// copy also holds an owner lock for its whole life: a socket file is removed only when that
// lock is stale (its process is gone), never because a busy first copy was slow to answer.
struct InstanceElection {
    enum Role {
        First,      // `server` listens, `ownerLock` is held
        Second,     // `connection` is connected to the running copy
        Alone,      // no socket could be had: run as the first copy without a server
        Unanswered, // a running copy holds the owner lock but did not answer in time
    };
    Role role = Alone;
    std::unique_ptr<HandOverServer> server;
    std::unique_ptr<QLocalSocket> connection;
    std::unique_ptr<QLockFile> ownerLock;

    InstanceElection();
    InstanceElection(InstanceElection &&) noexcept;
    InstanceElection &operator=(InstanceElection &&) noexcept;
    ~InstanceElection();
};

// `connectTimeoutMs` bounds one connection attempt; a running copy that does not answer is
// tried again until `patienceMs` have passed.
InstanceElection ElectInstance(const QString &socketPath, int connectTimeoutMs = 2000,
                               int patienceMs = 30000);
