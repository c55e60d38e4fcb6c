#include "library/SourceIdReader.h"

#include "library/SearchNarrowing.h"
#include "library/SongDb.h"
#include "platform/db/DbConnection.h"
#include "platform/db/SqliteFileGuard.h"
#include "platform/guarded/ThreadStart.h"

#include <QMetaObject>

#include <algorithm>
#include <memory>

#include <sqlite3.h>

SourceIdReader::SourceIdReader(QObject *parent) : QObject(parent) {}

SourceIdReader::~SourceIdReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_pending.reset();
        if (m_running && m_db)
            sqlite3_interrupt(m_db->handle());
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void SourceIdReader::start(const Request &request, Done done)
{
    m_done = std::move(done);
    // The reading thread starts with the first read. Refused one by the system, the reader
    // reads here, the window waiting for it.
    if (!m_thread.joinable() && !startThread(m_thread, [this] { run(); })) {
        const Job job{++m_ticket, request};
        deliver(job.ticket, std::make_shared<Result>(read(job)));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_pending = Job{++m_ticket, request};
        if (m_running && m_db)
            sqlite3_interrupt(m_db->handle());
    }
    m_wake.notify_one();
}

void SourceIdReader::cancel()
{
    m_done = nullptr;
    std::lock_guard lock(m_mutex);
    ++m_ticket;
    m_pending.reset();
    if (m_running && m_db)
        sqlite3_interrupt(m_db->handle());
}

void SourceIdReader::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_pending; });
            if (m_stop)
                break;
            job = std::move(*m_pending);
            m_pending.reset();
            m_running = job.ticket;
        }
        auto result = std::make_shared<Result>(read(job));
        {
            std::lock_guard lock(m_mutex);
            m_running = 0;
            if (job.ticket != m_ticket)
                continue; // a newer read or a cancel came meanwhile
        }
        deliver(job.ticket, result);
    }
    std::lock_guard lock(m_mutex);
    m_db.reset(); // closed on the thread that opened it
}

void SourceIdReader::deliver(quint64 ticket, std::shared_ptr<Result> result)
{
    QMetaObject::invokeMethod(
        this,
        [this, ticket, result] {
            if (ticket != m_ticket || !m_done)
                return;
            Done done = std::move(m_done);
            m_done = nullptr;
            done(std::move(*result));
        },
        Qt::QueuedConnection);
}

// The file behind a path: a database renamed over the path has another inode. Looked at with
// the guard of the database's calls: a disk that does not answer gives no file.
SourceIdReader::FileId SourceIdReader::fileIdOf(const QString &path)
{
    const SqliteFileGuard::FileLook file = SqliteFileGuard::look(path);
    if (file.outcome != GuardedCall::Outcome::Answered || !file.exists)
        return {};
    return {file.device, file.inode};
}

DbError SourceIdReader::openFor(const QString &path)
{
    const FileId file = fileIdOf(path);
    if (m_db && m_db->path() == path && file == m_file)
        return {};
    {
        std::lock_guard lock(m_mutex);
        m_db.reset();
    }
    m_base = {};
    DbError error;
    auto db = openSongDatabase(path, error);
    if (!db)
        return error;
    // Reads only; the table of IDs a narrowing search looks in lives in memory. Its reads are
    // single passes over the source: SQLite's default page cache, whose few pages are used
    // again and again, reads a file the system has cached as fast as it can be read, where a
    // cache with room for the whole file would take a fresh page of memory for every page.
    db->exec(QStringLiteral("PRAGMA query_only = 1"));
    db->exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    std::lock_guard lock(m_mutex);
    m_db = std::move(db);
    m_file = file;
    return {};
}

// Changes whenever another connection has written to the file since the last call.
std::optional<qint64> SourceIdReader::dataVersion()
{
    QVariant v;
    if (m_db->scalar(QStringLiteral("PRAGMA data_version"), {}, v))
        return std::nullopt;
    return v.toLongLong();
}

SourceIdReader::Result SourceIdReader::read(const Job &job)
{
    Result result;
    if ((result.error = openFor(job.request.path)))
        return result;
    const std::optional<qint64> before = dataVersion();
    qint64 scanned = m_base.scanned;
    if (!narrowed(job, result) && !(result.error = openFor(job.request.path))) {
        // Room for an ID for every 32 bytes of the file, more rows than a song database holds:
        // the list never moves while it fills, and only the part filled is ever touched.
        result.ids.reserve(size_t(
            std::min<qint64>(SqliteFileGuard::look(job.request.path).size / 32, MaxReservedIds)));
        result.error = m_db->queryIntegers(job.request.statement, {}, result.ids,
                                           result.allIntegers, &scanned);
    }
    const std::optional<qint64> after = dataVersion();
    // Kept for narrowing only when no write came during the read; otherwise the last base
    // stays, checked against the file's version when it is used.
    if (!result.error && result.allIntegers && before && before == after)
        m_base = {job.request.path, job.request.source, job.request.order, result.ids, *before,
                  scanned};
    return result;
}

// The base's IDs into a table of the connection's own memory. Only these fixed statements
// run while the connection may write; the file itself is never written.
bool SourceIdReader::fillNarrowingIds()
{
    if (m_db->exec(QStringLiteral("PRAGMA query_only = 0")))
        return false;
    bool filled = !m_db->exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS narrowing_ids "
                                             "(id INTEGER PRIMARY KEY)")) &&
                  !m_db->exec(QStringLiteral("DELETE FROM temp.narrowing_ids")) &&
                  !m_db->exec(QStringLiteral("BEGIN"));
    sqlite3_stmt *insert = nullptr;
    filled =
        filled && sqlite3_prepare_v2(m_db->handle(), "INSERT INTO temp.narrowing_ids VALUES (?)",
                                     -1, &insert, nullptr) == SQLITE_OK;
    std::vector<qint64> sorted = m_base.ids;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; filled && i < sorted.size(); ++i) {
        sqlite3_bind_int64(insert, 1, sorted[i]);
        filled = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (m_db->exec(QStringLiteral("COMMIT")))
        filled = false;
    // Reading only again, whatever happened above.
    if (m_db->exec(QStringLiteral("PRAGMA query_only = 1"))) {
        std::lock_guard lock(m_mutex);
        m_db.reset();
        return false;
    }
    return filled;
}

// The rows of a search that can only shrink the last complete read: the source is run on that
// read's IDs only (looked up by ID), and they keep that read's order.
bool SourceIdReader::narrowed(const Job &job, Result &result)
{
    const Request &r = job.request;
    // Looking a row up by its ID costs several times a step of a scan: narrowing pays only
    // while the base is a small part of the rows the plain statement scans.
    if (m_base.path != r.path || m_base.version < 0 || m_base.order != r.order ||
        qint64(m_base.ids.size()) * NarrowingGain > m_base.scanned ||
        !narrowsWithin(m_base.source, r.source))
        return false;
    if (dataVersion() != m_base.version)
        return false;
    if (!fillNarrowingIds())
        return false;
    const QString statement =
        QStringLiteral("SELECT %1 FROM (%2\n) WHERE %1 IN (SELECT id FROM temp.narrowing_ids)")
            .arg(r.idColumn, r.source);
    std::vector<qint64> hits;
    bool integers = true;
    if ((result.error = m_db->queryIntegers(statement, {}, hits, integers)))
        return true;
    std::sort(hits.begin(), hits.end());
    result.ids.clear();
    for (qint64 id : m_base.ids) {
        if (std::binary_search(hits.begin(), hits.end(), id))
            result.ids.push_back(id);
    }
    return true;
}
