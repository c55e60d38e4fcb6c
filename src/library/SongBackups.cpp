/*
 * Keeps backup copies of song files under per-database folders in the program folder. BackupFolder
 * picks the folder, FreeBackupName picks a name there that replaces nothing, and MoveSongToBackup
 * combines both to copy or move a file in. RestoreSongFromBackup looks for a copy in the open
 * database's folder, then in the general one, and puts it back only where no file exists.
 */
#include "library/SongBackups.h"

#include "core/ZelFunct.h"
#include "core/neighbours/SharedState.h"
#include "platform/AppFolder.h"
#include "platform/shell/SafeCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString BackupFolder(const QString &databasePath)
{
    // AppFolder::path() is joined without a separator, so it is expected to end in one.
    QString folder = AppFolder::path() + QStringLiteral("Backups/Songs/");
    if (!databasePath.isEmpty())
        folder +=
            QStringLiteral("DB_") + QFileInfo(databasePath).completeBaseName() + QLatin1Char('/');
    return folder;
}

QString FreeBackupName(const QString &folder, const QString &name)
{
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    QString target = name;
    // Past 999 the count simply grows a digit.
    for (int count = 1; QFileInfo::exists(folder + target); ++count)
        target = QStringLiteral("%1-%2%3").arg(
            base, QStringLiteral("%1").arg(count, 3, 10, QLatin1Char('0')), extension);
    return target;
}

long MoveSongToBackup(const QString &path, bool move, const QString &name)
{
    const QString folder = BackupFolder(sharedState().library.DatabaseName);
    // Only the file-name part of `name` counts: a backup never lands outside its folder.
    const QString own = QFileInfo(name).fileName();
    QDir().mkpath(folder);
    // An empty file-name part falls back to the song file's own name.
    const QString target = FreeBackupName(folder, own.isEmpty() ? QFileInfo(path).fileName() : own);
    return CopyOrMoveFile(path, folder + target, move, false, true);
}

bool RestoreSongFromBackup(const QString &path, bool restoreNow)
{
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return false;
    QString backup = BackupFolder(sharedState().library.DatabaseName) + name;
    // Falls back to the general Backups/Songs/ folder when the open database's folder has no copy.
    if (!QFileInfo(backup).isFile())
        backup = BackupFolder(QString()) + name;
    if (!QFileInfo(backup).isFile())
        return false;
    const QFileInfo target(path);
    // Restoring requires an absolute path in an existing folder, with nothing at that path, not
    // even a dangling link.
    if (!QDir::isAbsolutePath(path) || !QFileInfo(target.path()).isDir() || target.exists() ||
        target.isSymLink())
        return false;
    if (!restoreNow)
        return true;
    // Never over a file that appeared meanwhile, and through a work file of its own.
    return copyFileThroughWorkFile(backup, path, false) == 0;
}
