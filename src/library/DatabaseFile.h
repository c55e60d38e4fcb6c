#pragma once

#include "platform/db/DbError.h"

#include <QString>

#include <functional>

class QFile;

// Creating a song database file from the template without ever leaving the chosen name
// empty: the template is copied to a temporary file in the target folder, an existing file
// of that name then goes to the trash, and the copy is renamed into place. Compacting writes
// a compact copy beside the file and renames it over the original only once it is whole.
class DatabaseFile {
public:
    // Renames `from` over `to`, replacing it; false (and `error`) on failure.
    using RenameFunction =
        std::function<bool(const QString &from, const QString &to, DbError &error)>;
    // Asked now and then while a compaction runs: true stops it.
    using CancelCheck = std::function<bool()>;
    // The error of a compaction stopped by its CancelCheck.
    static constexpr int Cancelled = 9; // SQLite's "interrupted"
    // The error of a compaction refused because another program holds the database open.
    static constexpr int InUse = 5; // SQLite's "busy"
    // The error of a compaction refused because another compaction of the same file runs, in
    // this program or another.
    static constexpr int AlreadyCompacting = 3045; // Jet's "file already in use"

    // Writes the template's bytes into the open `target`; false (and `error`) on failure.
    using CopyFunction =
        std::function<bool(const QString &templatePath, QFile &target, DbError &error)>;

    DatabaseFile();
    // Replaces the copying step (tests make it fail).
    void setCopyFunction(CopyFunction copy) { m_copy = std::move(copy); }
    // Replaces the final rename of a compaction (tests make it fail).
    void setRenameFunction(RenameFunction rename) { m_rename = std::move(rename); }

    // The template's length; 0 when it is missing.
    static qint64 templateLength(const QString &templatePath);

    // Creates `target` from the template. On failure nothing has changed: an existing file of
    // that name is still in place and no temporary file is left.
    DbError create(const QString &templatePath, const QString &target);

    // Compacts the song database `path` (VACUUM INTO a temporary file in its folder, which
    // must pass an integrity check and reach the disk before it replaces the original). On
    // failure or cancel the original is untouched and no temporary file is left.
    // A database another program holds open in WAL mode is refused with InUse, one that
    // another compaction is working on with AlreadyCompacting. Work files a killed compaction
    // left beside the database are removed first.
    DbError compact(const QString &path, const CancelCheck &cancelled = {});

    // Removes the work files of a compaction that never ended (the program was killed), as
    // noted in the settings file; run at start. A compaction of that file still running in
    // another instance keeps its files.
    static void removeLeftoverWork();
    // The start of a work file's path: "<folder>/.<name>.zelvio-compact-".
    static QString workFilePrefix(const QString &databasePath);

private:
    static constexpr const char *WorkFileMark = ".zelvio-compact-";

    // The work files of compactions of `databasePath`, found by their names beside it; only
    // while no compaction of it runs.
    static void removeWorkFiles(const QString &databasePath);

    // Notes the database in the settings file for as long as a compaction of it runs.
    class WorkRecord {
    public:
        explicit WorkRecord(const QString &databasePath);
        ~WorkRecord();
        WorkRecord(const WorkRecord &) = delete;
        WorkRecord &operator=(const WorkRecord &) = delete;
    };

    CopyFunction m_copy;
    RenameFunction m_rename;
};
