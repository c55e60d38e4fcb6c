#pragma once

#include "dbtools/ImportRun.h"
#include "platform/db/DbError.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class RecordSource;
class SongDb;
class SongFileActions;

// The walk of the lyrics finder over the rows the library shows: each song's file must exist
// and not be empty, its word-box syllables and lyric events are counted, the lyric songs and
// the problem songs are listed, and they are tagged or repaired as the options ask. Every row
// is read before the walk starts, so no statement stays open while the walk yields to the
// event queue; the walk's writes go in one transaction committed every 500 rows and at the end.
class DatabaseCheck {
public:
    enum class ProblemAction { None, SetCodes, DeleteRow, TrashFile, BackupFile };
    struct Options {
        bool countMeta = true;
        bool countWordBoxes = true;
        QString lyricCode; // the code put on lyric songs; empty: leave them
        ProblemAction problemAction = ProblemAction::None;
        QString problemCode;          // the code of ProblemAction::SetCodes and failed removals
        bool confirmProblems = false; // a box for every problem song
    };
    // One row of the report, numbered from 1.
    struct ReportRow {
        int number = 0;
        qint64 id = 0;
        int wordBoxes = 0;
        int metaCount = 0;
        QString song; // "Name - Author", both trimmed
        int error = 0;
        QString notes; // what was done
    };
    enum class Outcome {
        Finished,  // every row, or Cancel in a problem box
        BrokenOff, // BREAK, or a database error (shown)
        Failed,    // the rows could not be read (shown); no walk
    };
    static constexpr int MissingFileError = -1;
    static constexpr int EmptyFileError = -2;
    static constexpr int StatusEvery = 20;
    // Changes are committed at least this often: each commit waits for the disk.
    static constexpr int CommitEveryMs = 1000;

    struct Services {
        ImportRun::LyricReader reader;
        SongFileActions &files;
        // The path and "processed/total", every 20th row and before a problem box.
        std::function<void(const QString &path, const QString &progress)> status;
        // Lets the event queue run (BREAK arrives through it).
        std::function<void()> yield;
        // A report row was added or its notes changed (its index), or a counter changed (-1).
        std::function<void(const DatabaseCheck &check, int reportIndex)> changed;
    };
    explicit DatabaseCheck(Services services);

    Outcome run(RecordSource &source, const Options &options);
    void requestBreak() { m_break = true; }

    int processed() const { return m_processed; }
    int total() const { return m_total; }
    int lyricSongs() const { return m_lyricSongs; }
    int problemSongs() const { return m_problemSongs; }
    // Files that could not be trashed or moved; their songs got the problem code instead.
    int failedFiles() const { return m_failedFiles; }
    const std::vector<ReportRow> &report() const { return m_report; }
    QString progressText() const;

private:
    struct Song {
        qint64 id = 0;
        QString midiFile;
        bool nullFile = false;
        QString name;
        QString author;
        QVariant codes;
    };
    enum class Step { Next, Cancelled, DbFailed };

    bool readSongs(RecordSource &source, std::vector<Song> &songs);
    LyricCheckResult check(const Song &song, const Options &options);
    void offerRestore(const Song &song, LyricCheckResult &result, int reportIndex);
    Step handleProblem(Song &song, LyricCheckResult &result, const Options &options,
                       int reportIndex);
    Step removeFile(Song &song, const LyricCheckResult &result, const Options &options,
                    int reportIndex);
    bool setCode(Song &song, const QString &code);
    bool deleteRow(const Song &song);
    bool write(const std::function<DbError()> &statement);
    void note(int reportIndex, const QString &text);
    void notify(int reportIndex);
    bool commit();
    Outcome finish(Outcome outcome);

    Services m_services;
    SongDb *m_db = nullptr;
    QString m_table;
    DbError m_error;
    bool m_break = false;
    int m_processed = 0;
    int m_total = 0;
    int m_lyricSongs = 0;
    int m_problemSongs = 0;
    int m_failedFiles = 0;
    std::vector<ReportRow> m_report;
};
