#include "platform/singleinstance/HandOverClient.h"

#include "platform/singleinstance/HandOverServer.h"

#include <QLocalSocket>

bool HandOverCommandLine(QLocalSocket &socket, const QString &commandLine, int timeoutMs)
{
    QByteArray item;
    while (!item.contains('\n')) {
        if (item.size() > HandOverServer::MaxText)
            return false;
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(timeoutMs))
            return false;
        item += socket.readAll();
    }
    item.truncate(item.indexOf('\n'));
    if (QString::fromUtf8(item) == QLatin1String("!!STOPPETE!!")) {
        socket.disconnectFromServer();
        return false;
    }
    socket.write(commandLine.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}
