#include "library/RecordSource.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "library/QueryProgress.h"
#include "platform/db/SqliteFileGuard.h"
#include "platform/db/StatementWatch.h"

#include <algorithm>

#include <sqlite3.h>

namespace {

// The file behind a path: a database created over it (a new file renamed into place) has
// another inode. An open connection keeps its own file alive, so its inode is not reused.
// Looked at with the guard of the database's calls: nothing when its disk does not answer.
struct FileLook {
    std::optional<RecordSource::FileId> id;
    bool answered = true;
};

FileLook fileIdOf(const QString &path)
{
    const SqliteFileGuard::FileLook file = SqliteFileGuard::look(path);
    if (file.outcome == GuardedCall::Outcome::NotYet ||
        file.outcome == GuardedCall::Outcome::Unanswered)
        return {std::nullopt, false};
    if (!file.exists)
        return {};
    return {RecordSource::FileId{file.device, file.inode}};
}

} // namespace

// One run of the source: watched by the progress, with the user's words for a stop or a
// result over the limits.
class RecordSource::Run {
public:
    explicit Run(RecordSource &source) : m_source(source)
    {
        m_busy = source.m_running;
        source.m_running = true;
        if (source.m_progress && !m_busy)
            source.m_progress->start();
    }
    ~Run()
    {
        if (m_busy)
            return;
        m_source.m_running = false;
        if (m_source.m_progress)
            m_source.m_progress->finish();
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // A second run asked for while one is under way (from an event let through meanwhile).
    bool refused() const { return m_busy; }
    static DbError busyError()
    {
        return {SQLITE_BUSY, QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY))};
    }

    // Runs `step` on the open database, watched.
    template <typename Step> DbError operator()(Step step)
    {
        std::optional<StatementWatch> watch;
        if (m_source.m_progress)
            watch.emplace(m_source.m_db->connection(),
                          [progress = m_source.m_progress] { return progress->stopRequested(); });
        return explained(step());
    }

private:
    static DbError explained(DbError e)
    {
        if ((e.number & 0xff) == SQLITE_INTERRUPT)
            e.description = GetMessageText(MessageNumber::QueryStopped);
        else if ((e.number & 0xff) == SQLITE_TOOBIG)
            e.description =
                GetMessageText(MessageNumber::QueryTooLarge).arg(ValueLimitMB).arg(ResultLimitMB);
        return e;
    }

    RecordSource &m_source;
    bool m_busy = false;
};

RecordSource::RecordSource() = default;

DbError RecordSource::refresh()
{
    Run run(*this);
    if (run.refused())
        return Run::busyError();
    m_model.clear();
    m_countedSource.reset();
    m_filtered.clear();
    if (DbError e = openFile())
        return e;
    if (DbError e = run([&] { return m_model.load(*m_db, m_source); }))
        return e;
    // The rows just read are the count of the status line; no second pass over the source.
    m_countedSource = m_source;
    return {};
}

// Keeps the open connection (and SQLite's page cache) while the path names the same file.
DbError RecordSource::openFile()
{
    const FileLook file = fileIdOf(m_databaseName);
    if (!file.answered)
        return notAnsweredError(m_databaseName);
    const std::optional<FileId> id = file.id;
    if (m_db && id && m_fileId == *id && m_db->path() == m_databaseName)
        return {};
    m_db.reset();
    DbError error;
    m_db = SongDb::open(m_databaseName, error);
    if (!m_db)
        return error;
    m_fileId = id.value_or(FileId{});
    // SQLite's small default page cache: a pass over a column (a search, the title list) reads
    // the pages the system has cached through the same few buffers, where a cache with room
    // for the whole file would take a fresh page of memory for every page of the first pass.
    m_db->connection().setSizeLimits(ValueLimitMB << 20, qint64(ResultLimitMB) << 20);
    return {};
}

DbError RecordSource::sort(const QString &column, bool descending)
{
    if (!m_db)
        return {DbError::InvalidStatement, QStringLiteral("No database is open")};
    Run run(*this);
    if (run.refused())
        return Run::busyError();
    return run([&] {
        return m_model.load(*m_db, m_filtered.isEmpty() ? m_source : m_filtered,
                            {column, descending});
    });
}

DbError RecordSource::filter(const QString &criterion)
{
    if (!m_db)
        return {DbError::InvalidStatement, QStringLiteral("No database is open")};
    Run run(*this);
    if (run.refused())
        return Run::busyError();
    QString statement;
    if (DbError e = m_db->filteredStatement(m_source, criterion, statement))
        return e;
    if (DbError e = run([&] { return m_model.load(*m_db, statement); }))
        return e;
    m_filtered = statement;
    return {};
}

DbError RecordSource::count(qint64 &rows)
{
    rows = 0;
    if (!m_db)
        return {DbError::InvalidStatement, QStringLiteral("No database is open")};
    if (m_countedSource == m_source) {
        rows = m_model.rowsPending() ? -1 : m_model.rowCount();
        return {};
    }
    Run run(*this);
    if (run.refused())
        return Run::busyError();
    return run([&] { return m_db->countSource(m_source, rows); });
}

DbError RecordSource::runWatched(const std::function<DbError(SongDb &)> &step)
{
    if (!m_db)
        return {DbError::InvalidStatement, QStringLiteral("No database is open")};
    Run run(*this);
    if (run.refused())
        return Run::busyError();
    return run([&] { return step(*m_db); });
}

void RecordSource::close()
{
    m_model.clear();
    m_countedSource.reset();
    m_filtered.clear();
    m_db.reset();
}
