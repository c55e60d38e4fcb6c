#pragma once

#include "core/LyricCounts.h"
#include "library/AllSongsTable.h"
#include "dbtools/ImportScan.h"

#include <functional>

// The import loop without the window: one new row per checked file of the scan, committed at
// least once a second (a commit waits for the disk, so fewer of them on a fast walk; at most a
// second's rows are lost if the program dies). A row the table refuses fails alone and the loop
// goes on.
class ImportRun {
public:
    static constexpr int CommitEveryMs = 1000;
    using LyricReader = std::function<LyricCheckResult(const QString &, bool, bool)>;

    ImportRun(DbConnection &db, ImportScan &scan, CheckListModel &files, LyricReader reader);

    // The three boxes (single-folder mode; in sub-folder mode author and category come
    // from each file's folder).
    QString Author, Category, Codes;
    bool LyricCheck = false; // chkLyr

    int imported = 0;
    int present = 0;
    int failed = 0;
    int karaoke = 0;

    // After each file: the counters changed. The argument is the entry just handled.
    std::function<void(int entry)> progress;
    // Each folder's author and category as the loop moves to it (sub-folder mode).
    std::function<void(const QString &author, const QString &category)> folderChanged;

    // Runs the loop; false when it ended through a database error (already reported, the
    // rows saved before it kept).
    bool run();

    // The summary shown at the end.
    QString summary() const;

private:
    DbError importOne(int i, AllSongsTable &table, int &lastFolder);
    QString songName(int i, int folder) const;

    DbConnection &m_db;
    ImportScan &m_scan;
    CheckListModel &m_files;
    LyricReader m_reader;
};
