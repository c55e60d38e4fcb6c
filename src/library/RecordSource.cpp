#include "library/RecordSource.h"

RecordSource::RecordSource() = default;

DbError RecordSource::refresh()
{
    m_model.clear();
    // Always a fresh connection: the file may have been replaced since (a new database
    // created over it, a compacted copy renamed into place).
    m_db.reset();
    DbError error;
    m_db = SongDb::open(m_databaseName, error);
    if (!m_db)
        return error;
    return m_model.load(*m_db, m_source);
}

DbError RecordSource::sort(const QString &column, bool descending)
{
    if (!m_db)
        return {DbError::InvalidStatement, QStringLiteral("No database is open")};
    return m_model.load(*m_db, m_source, {column, descending});
}

DbError RecordSource::count(qint64 &rows)
{
    rows = 0;
    if (!m_db)
        return {DbError::InvalidStatement, QStringLiteral("No database is open")};
    return m_db->countSource(m_source, rows);
}

void RecordSource::close()
{
    m_model.clear();
    m_db.reset();
}
