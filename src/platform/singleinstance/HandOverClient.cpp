/*
 * Runs the second copy's side of the hand-over on a connected socket: it waits for the running
 * copy's framed item line, gives up when that item is "!!STOPPETE!!", and otherwise sends its
 * command line as one framed line, then disconnects.
 */
#include "platform/singleinstance/HandOverClient.h"

#include "platform/singleinstance/HandOverFraming.h"
#include "platform/singleinstance/HandOverServer.h"

#include <QLocalSocket>

HandOverResult HandOverCommandLine(QLocalSocket &socket, const QString &commandLine,
                                   int timeoutMs)
{
    const QByteArray text = commandLine.toUtf8();
    // Checked before anything is read, so an overlong command line is refused at once and the
    // connection dropped.
    if (text.size() > HandOverServer::MaxText) {
        socket.abort();
        return HandOverResult::TooLong;
    }
    QByteArray item;
    // Reads until a line feed arrives and drops whatever follows it; the MaxLine bound stops a
    // peer that never ends its line.
    while (!item.contains('\n')) {
        if (item.size() > HandOverServer::MaxLine)
            return HandOverResult::NoAnswer;
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(timeoutMs))
            return HandOverResult::NoAnswer;
        item += socket.readAll();
    }
    item.truncate(item.indexOf('\n'));
    // A broken escape yields no value, which never equals "!!STOPPETE!!", so the command line is
    // sent then.
    if (HandOverFraming::unframe(item) == QByteArray("!!STOPPETE!!")) {
        socket.disconnectFromServer();
        return HandOverResult::Stopped;
    }
    socket.write(HandOverFraming::frame(text));
    if (!socket.waitForBytesWritten(timeoutMs))
        return HandOverResult::NoAnswer;
    socket.disconnectFromServer();
    // The wait is skipped when the disconnect already finished.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return HandOverResult::Sent;
}
