#pragma once

#include <QString>

// The backup folder of a song database's files: the program folder's Backups/Songs/ and
// "DB_" with the database file's name without its last extension; for no database,
// Backups/Songs/ itself. Ends in "/".
QString BackupFolder(const QString &databasePath);

// Copies or moves the song file into the backup folder of the open database (DatabaseName),
// under the file-name part of `name` or the file's own name, numbered while that name is taken
// (Hit.mid, Hit-001.mid, Hit-002.mid). Creates the folders; asks nothing. 0 on success, else the
// file operation's error.
long MoveSongToBackup(const QString &path, bool move, const QString &name = QString());

// The name under which a file called `name` enters `folder` without replacing a file there.
QString FreeBackupName(const QString &folder, const QString &name);

// True when a backup copy of the song's file exists, in the open database's backup folder or
// else in Backups/Songs/ itself, and it could be put back: `path` is absolute, its folder
// exists and nothing is there (no hidden file, no link). With `restoreNow` the copy is put
// back, written under a temporary name and renamed: then false also when the copy failed.
// Nothing is ever replaced and no folder is created.
bool RestoreSongFromBackup(const QString &path, bool restoreNow);
