#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

// A song database whose disk stopped answering (a server's share): told of every call of it
// that did not answer in time, on whichever thread met it, the outage watches the database's
// calls from the window's thread until they have all answered or its place is given up (the
// read time limit since the first of them started), whether or not the host does anything.
class DatabaseOutage : public QObject {
    Q_OBJECT
public:
    explicit DatabaseOutage(QObject *parent = nullptr);
    ~DatabaseOutage() override;

    // A call on the database `path` did not answer: watched from now on. While one database
    // is watched, another's calls are left to their own errors.
    void met(const QString &path);
    bool watching() const { return m_timer.isActive(); }
    // The database watched, or the last one.
    const QString &path() const { return m_path; }

signals:
    // Every call on the database has answered: it can be used again.
    void answered(const QString &path);
    // The read time limit passed with a call still out: the database is no use until it
    // returns.
    void givenUp(const QString &path);

private:
    void look();

    struct Relay;
    std::shared_ptr<Relay> m_relay; // the listener's way here from other threads
    QTimer m_timer;
    QString m_path;
};
