#pragma once

#include "library/SongDb.h"
#include "library/SongTableModel.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QueryProgress;

// The grid's data source: the database file, the source text (a SELECT or the name of a
// table or saved query) and the rows it gives. `refresh` runs the source afresh on a
// connection kept open while the path names the same file (a file created over the path is
// opened anew); the connection stays open after a failed run, so the caller can still
// upgrade the database.
class RecordSource {
public:
    RecordSource();

    const QString &databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &path) { m_databaseName = path; }
    const QString &recordSource() const { return m_source; }
    void setRecordSource(const QString &source) { m_source = source; }

    // Reads the source into the model, opening the file when needed. On failure the model
    // is empty.
    DbError refresh();
    // Reads the source again ordered by one result column; on failure the rows stay.
    DbError sort(const QString &column, bool descending);
    // Reads only the rows of the source that meet a condition in SQL (a later sort keeps
    // them, a refresh reads all rows again); on failure the rows stay.
    DbError filter(const QString &criterion);
    // The number of rows the grid shows: the rows the last refresh or filter read, or
    // SELECT COUNT(*) over a source set since. -1 while the rows of the last read are still
    // being counted (the model's rowCountKnown tells when they are).
    DbError count(qint64 &rows);

    // Runs `step` on the open database as a run of the source: watched by the progress (which
    // may stop it) and refused while another run is under way.
    DbError runWatched(const std::function<DbError(SongDb &)> &step);

    // True while a run is under way (events run meanwhile).
    bool running() const { return m_running; }

    // The open database, also after a failed run; null when none is open.
    SongDb *database() { return m_db.get(); }
    SongTableModel &model() { return m_model; }

    // Runs of a source (refresh, sort, filter, count) report to `progress`, which may stop them;
    // null runs them unwatched. Not owned.
    void setProgress(QueryProgress *progress) { m_progress = progress; }

    // What one value and the rows of one run may hold, so that a query cannot exhaust memory.
    static constexpr int ValueLimitMB = 16;
    static constexpr int ResultLimitMB = 256;

    void close();

    struct FileId {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileId &) const = default;
    };

private:
    class Run;
    DbError openFile();

    QString m_databaseName;
    QString m_source;
    std::unique_ptr<SongDb> m_db;
    FileId m_fileId;
    std::optional<QString> m_countedSource; // the source whose rows the model holds
    QString m_filtered;                     // the filtering SELECT the model holds, if any
    SongTableModel m_model;
    QueryProgress *m_progress = nullptr;
    bool m_running = false; // a run is under way (events run meanwhile)
};
