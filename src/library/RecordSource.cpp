#include "library/RecordSource.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace {

// The file behind a path: a database created over it (a new file renamed into place) has
// another inode. An open connection keeps its own file alive, so its inode is not reused.
std::optional<RecordSource::FileId> fileIdOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return RecordSource::FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

} // namespace

RecordSource::RecordSource() = default;

DbError RecordSource::refresh()
{
    m_model.clear();
    m_countedSource.reset();
    m_filtered.clear();
    if (DbError e = openFile())
        return e;
    if (DbError e = m_model.load(*m_db, m_source))
        return e;
    // The rows just read are the count of the status line; no second pass over the source.
    m_countedSource = m_source;
    return {};
}

// Keeps the open connection (and SQLite's page cache) while the path names the same file.
DbError RecordSource::openFile()
{
    const std::optional<FileId> id = fileIdOf(m_databaseName);
    if (m_db && id && m_fileId == *id && m_db->path() == m_databaseName)
        return {};
    m_db.reset();
    DbError error;
    m_db = SongDb::open(m_databaseName, error);
    if (!m_db)
        return error;
    m_fileId = fileIdOf(m_databaseName).value_or(FileId{});
    // Room for the whole file (at least 8 MB, at most 512 MB), so a search reads pages from
    // memory rather than from the file, as long as no other connection writes.
    const qint64 kib =
        std::clamp<qint64>(QFileInfo(m_databaseName).size() / 1024 + 1024, 8 * 1024, 512 * 1024);
    m_db->connection().exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kib));
    return {};
}

DbError RecordSource::sort(const QString &column, bool descending)
{
    if (!m_db)
        return {DbError::InvalidStatement, QStringLiteral("No database is open")};
    return m_model.load(*m_db, m_filtered.isEmpty() ? m_source : m_filtered, {column, descending});
}

DbError RecordSource::filter(const QString &criterion)
{
    if (!m_db)
        return {DbError::InvalidStatement, QStringLiteral("No database is open")};
    QString statement;
    if (DbError e = m_db->filteredStatement(m_source, criterion, statement))
        return e;
    if (DbError e = m_model.load(*m_db, statement))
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
        rows = m_model.rowCount();
        return {};
    }
    return m_db->countSource(m_source, rows);
}

void RecordSource::close()
{
    m_model.clear();
    m_countedSource.reset();
    m_filtered.clear();
    m_db.reset();
}
