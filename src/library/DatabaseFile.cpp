#include "library/DatabaseFile.h"

#include "platform/db/DbConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

DbError fileError(const QFileDevice &file)
{
    return {int(file.error()) ? int(file.error()) : int(QFileDevice::UnspecifiedError),
            file.errorString()};
}

bool copyBytes(const QString &templatePath, QFile &target, DbError &error)
{
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        error = fileError(source);
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (target.write(bytes) != bytes.size() || !target.flush()) {
        error = fileError(target);
        return false;
    }
    return true;
}

DbError errnoError(int number)
{
    return {number, QString::fromLocal8Bit(std::strerror(number))};
}

// rename(2) replaces the target in one step: there is always a whole database of that name.
bool renameOver(const QString &from, const QString &to, DbError &error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    error = errnoError(errno);
    return false;
}

int askCancel(void *check)
{
    const auto &cancelled = *static_cast<const DatabaseFile::CancelCheck *>(check);
    return cancelled && cancelled() ? 1 : 0;
}

DbError vacuumInto(const QString &path, const QString &copy,
                   const DatabaseFile::CancelCheck &cancelled)
{
    DbError error;
    auto db = openSongDatabase(path, error);
    if (!db)
        return error;
    sqlite3_progress_handler(db->handle(), 1000, askCancel,
                             const_cast<DatabaseFile::CancelCheck *>(&cancelled));
    error = db->exec(QStringLiteral("VACUUM INTO ?"), {copy});
    sqlite3_progress_handler(db->handle(), 0, nullptr, nullptr);
    if (error && cancelled && cancelled())
        error.number = DatabaseFile::Cancelled;
    return error;
}

DbError checkIntegrity(const QString &path)
{
    DbError error;
    auto db = openSongDatabase(path, error);
    if (!db)
        return error;
    // The check looks up every index entry: with the whole file in memory it takes a fraction
    // of the time it takes through the default page cache.
    db->exec(QStringLiteral("PRAGMA cache_size = -131072"));
    db->exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    QVariant verdict;
    if ((error = db->scalar(QStringLiteral("PRAGMA integrity_check"), {}, verdict)))
        return error;
    if (verdict.toString() != QLatin1String("ok"))
        return {SQLITE_CORRUPT, QStringLiteral("The compacted copy failed its integrity check: ") +
                                    verdict.toString()};
    return {};
}

DbError flushToDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return fileError(file);
    if (::fsync(file.handle()) != 0)
        return errnoError(errno);
    return {};
}

} // namespace

DatabaseFile::DatabaseFile() : m_copy(copyBytes), m_rename(renameOver) {}

DbError DatabaseFile::compact(const QString &path, const CancelCheck &cancelled)
{
    // A link is followed: the compact copy replaces the file it names, in that file's folder.
    const QFileInfo original(QFileInfo(path).canonicalFilePath());
    if (!original.isFile())
        return errnoError(ENOENT);
    QString copy;
    {
        // VACUUM INTO accepts an empty file as its target.
        QTemporaryFile file(original.absolutePath() + QStringLiteral("/.") + original.fileName() +
                            QStringLiteral(".XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open())
            return fileError(file);
        copy = file.fileName();
    }
    DbError error = vacuumInto(original.filePath(), copy, cancelled);
    if (!error)
        error = checkIntegrity(copy);
    if (!error)
        error = flushToDisk(copy);
    if (!error) {
        QFile::setPermissions(copy, original.permissions());
        m_rename(copy, original.filePath(), error);
    }
    if (error)
        QFile::remove(copy);
    return error;
}

qint64 DatabaseFile::templateLength(const QString &templatePath)
{
    const QFileInfo info(templatePath);
    return info.isFile() ? info.size() : 0;
}

DbError DatabaseFile::create(const QString &templatePath, const QString &target)
{
    const QFileInfo targetInfo(target);
    QTemporaryFile copy(targetInfo.absolutePath() + QStringLiteral("/.zelvio-new-XXXXXX.zdb"));
    if (!copy.open())
        return fileError(copy);
    DbError error;
    if (!m_copy(templatePath, copy, error))
        return error.isError() ? error : fileError(copy);
    copy.close();
    copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    QFile old(target);
    const bool replacing = targetInfo.exists();
    // Qt's trash needs the user's data folder to exist; without it the file would be moved
    // to a "files" folder under the current directory instead.
    if (replacing)
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (replacing && !old.moveToTrash())
        return fileError(old);
    // From here the temporary file carries the database: it must not be removed.
    copy.setAutoRemove(false);
    if (!copy.rename(target)) {
        const DbError e = fileError(copy);
        QFile::remove(copy.fileName());
        if (replacing)
            QFile::rename(old.fileName(), target); // back from the trash
        return e;
    }
    return {};
}
