/*
 * Serves the running copy's side: each accepted connection from this user is sent the framed item
 * at once, then one line is read back, with partial bytes kept between readyRead calls in a socket
 * property. A valid answer replaces the item and is emitted. Each connection carries a single-shot
 * timer that aborts it after m_timeoutMs, and deleteLater on disconnect frees the socket along
 * with its timer.
 */
#include "platform/singleinstance/HandOverServer.h"

#include "platform/singleinstance/HandOverFraming.h"

#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QVariant>

#include <sys/socket.h>
#include <unistd.h>

namespace {
// Name of the socket property holding bytes received before a line feed.
const char BufferProperty[] = "handOverBuffer";
} // namespace

HandOverServer::HandOverServer(QObject *parent) : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &HandOverServer::onNewConnection);
}

HandOverServer::~HandOverServer()
{
    close();
}

bool HandOverServer::listen(const QString &path)
{
    m_path = path;
    return m_server.listen(path);
}

void HandOverServer::close()
{
    if (!m_server.isListening())
        return;
    m_server.close();
    QLocalServer::removeServer(m_path);
}

bool HandOverServer::peerIsSameUser(qintptr socketDescriptor)
{
    // SO_PEERCRED gives the peer's credentials on Linux; if the query fails the peer is treated as
    // another user.
    struct ucred cred {};
    socklen_t length = sizeof cred;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    return cred.uid == ::geteuid();
}

void HandOverServer::onNewConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A child of the socket, so it goes away when the socket is deleted.
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, &QLocalSocket::abort);
        timer->start(m_timeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // The item is sent before anything is read, so the client can decide from it whether to
        // answer.
        socket->write(HandOverFraming::frame(m_item.toUtf8()));
    }
}

void HandOverServer::onReadyRead(QLocalSocket *socket)
{
    QByteArray buffer = socket->property(BufferProperty).toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        // Without a line feed, more than MaxLine bytes can no longer frame a valid answer.
        if (buffer.size() > MaxLine) {
            socket->abort();
            return;
        }
        socket->setProperty(BufferProperty, buffer);
        return;
    }
    const std::optional<QByteArray> line = HandOverFraming::unframe(buffer.left(end));
    // Every connection is closed once a line is in; the checks below only decide whether the line
    // is used.
    socket->disconnectFromServer();
    if (!line || line->size() > MaxText || line->contains('\0'))
        return;
    // Any invalid UTF-8 sequence drops the whole answer.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(*line);
    if (utf8.hasError())
        return;
    m_item = text;
    emit textReceived(text);
}
