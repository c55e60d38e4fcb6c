#pragma once

#include "library/SongDb.h"
#include "library/SongTableModel.h"

#include <QString>

#include <memory>

// The grid's data source: the database file, the source text (a SELECT or the name of a
// table or saved query) and the rows it gives. `refresh` opens the file and runs the source
// afresh; the connection stays open after a failed run, so the caller can
// still upgrade the database.
class RecordSource {
public:
    RecordSource();

    const QString &databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &path) { m_databaseName = path; }
    const QString &recordSource() const { return m_source; }
    void setRecordSource(const QString &source) { m_source = source; }

    // Opens the database anew and reads the source into the model. On
    // failure the model is empty.
    DbError refresh();
    // Reads the source again ordered by one result column; on failure the rows stay.
    DbError sort(const QString &column, bool descending);
    // The number of rows of the source (SELECT COUNT(*) over it).
    DbError count(qint64 &rows);

    // The open database, also after a failed run; null when none is open.
    SongDb *database() { return m_db.get(); }
    SongTableModel &model() { return m_model; }

    void close();

private:
    QString m_databaseName;
    QString m_source;
    std::unique_ptr<SongDb> m_db;
    SongTableModel m_model;
};
