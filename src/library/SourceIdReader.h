#pragma once

#include "platform/db/DbError.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class DbConnection;

// Reads the ID column of a record source on a thread of its own, over a second connection to
// the same file that writes nothing, so the window thread stays free while a large result is
// counted. The result comes back to the window thread by a queued call. Starting a read
// stops the one under way, whose result is never delivered. A longer search text typed after
// a complete read is answered inside that read's IDs when the statement allows it.
class SourceIdReader : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString path;      // the database file
        QString source;    // the source's plain SELECT, compared for narrowing
        QString idColumn;  // bracketed
        QString order;     // how the statement orders the rows; narrowing keeps the same order
        QString statement; // reads every ID in order
    };
    struct Result {
        DbError error;
        std::vector<qint64> ids;
        bool allIntegers = true;
    };
    using Done = std::function<void(Result)>;

    explicit SourceIdReader(QObject *parent = nullptr);
    ~SourceIdReader() override;

    // Starts reading; `done` runs on this object's thread unless a later start or cancel
    // came first.
    void start(const Request &request, Done done);
    void cancel();

private:
    struct Job {
        quint64 ticket = 0;
        Request request;
    };
    // The IDs of the last complete read, with the database's version at that read.
    struct Base {
        QString path;
        QString source;
        QString order;
        std::vector<qint64> ids;
        qint64 version = -1;
        qint64 scanned = 0; // rows the plain statement steps through in full scans
    };
    // A narrowed read is used while the base holds at most this fraction of the rows scanned.
    static constexpr qint64 NarrowingGain = 6;
    // The most IDs room is made for before a read (64 MB of address space, touched as filled).
    static constexpr qint64 MaxReservedIds = 8 << 20;

    struct FileId {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileId &) const = default;
    };
    static FileId fileIdOf(const QString &path);

    void run();
    // Hands `result` to the window thread, where it is dropped when a later read or a cancel
    // came first.
    void deliver(quint64 ticket, std::shared_ptr<Result> result);
    Result read(const Job &job);
    DbError openFor(const QString &path);
    std::optional<qint64> dataVersion();
    bool narrowed(const Job &job, Result &result);
    bool fillNarrowingIds();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_pending;
    quint64 m_running = 0; // the ticket being read, 0 when idle
    quint64 m_ticket = 0;  // the last ticket handed out
    bool m_stop = false;
    std::unique_ptr<DbConnection> m_db; // used by the reading thread only
    FileId m_file;                      // the file m_db has open
    Base m_base;                        // reading thread only
    Done m_done;                        // window thread only
    std::thread m_thread;
};
