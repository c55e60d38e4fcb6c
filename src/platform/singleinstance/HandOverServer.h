#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// The running copy's end of the hand-over. To each connection of the same user it sends its
// item text; the other copy answers with its command line (UTF-8, no NUL, at most MaxText
// bytes). Both travel framed as one line each (see HandOverFraming). The answer becomes the item and is reported by textReceived.
// Connections of other users, and answers that break the rules, are closed unread.
class HandOverServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MaxText = 64 * 1024;
    static constexpr qsizetype MaxLine = 2 * MaxText + 1; // a text with every byte escaped
    static constexpr int DefaultTimeoutMs = 500 * 1000; // the old link time-out, 500 s

    explicit HandOverServer(QObject *parent = nullptr);
    ~HandOverServer() override;

    // Listens on `path` (only this user may connect). An existing socket file must have been
    // found dead and removed before.
    bool listen(const QString &path);
    // Stops listening and removes the socket file.
    void close();
    bool isListening() const { return m_server.isListening(); }
    QString path() const { return m_path; }

    // The item text: starts as "AZZ!!", then the last text received. "!!STOPPETE!!" makes
    // later copies send nothing.
    QString item() const { return m_item; }
    void setItem(const QString &item) { m_item = item; }

    // How long a connection may stay without a complete answer.
    void setTimeout(int ms) { m_timeoutMs = ms; }

    // True when the peer of a connected local socket runs as this process's user.
    static bool peerIsSameUser(qintptr socketDescriptor);

signals:
    void textReceived(const QString &text);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);

    QLocalServer m_server;
    QString m_path;
    QString m_item = QStringLiteral("AZZ!!");
    int m_timeoutMs = DefaultTimeoutMs;
};
