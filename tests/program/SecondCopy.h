#pragma once

#include "ProgramRig.h"

#include "platform/singleinstance/HandOverClient.h"

#include <QLocalSocket>

#include <thread>

// A second copy's hand-over of `commandLine` to the rig's program through its socket, from a
// thread of its own as from another process; the program answers while it takes its events.
class SecondCopy {
public:
    SecondCopy(ProgramRig &rig, const QString &commandLine)
        : m_thread([socket = rig.socketPath(), commandLine] {
              QLocalSocket connection;
              connection.connectToServer(socket);
              if (connection.waitForConnected(5000))
                  HandOverCommandLine(connection, commandLine, 5000);
          })
    {
    }
    ~SecondCopy() { m_thread.join(); }
    SecondCopy(const SecondCopy &) = delete;
    SecondCopy &operator=(const SecondCopy &) = delete;

private:
    std::thread m_thread;
};
