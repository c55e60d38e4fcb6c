#include "library/DatabaseFile.h"

#include "library/DatabaseSettings.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/NewFileMode.h"
#include "platform/db/DbConnection.h"
#include "platform/guarded/GuardedCall.h"
#include "platform/shell/WorkLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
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

// A connection of its own to the original, holding its lock from the first read to the end of
// the compaction: nobody writes the original while it is copied and replaced.
class LockedOriginal {
public:
    ~LockedOriginal() { sqlite3_close_v2(m_handle); }

    DbError open(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (sqlite3_open_v2(name.constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            return error();
        sqlite3_extended_result_codes(m_handle, 1);
        sqlite3_busy_timeout(m_handle, LockWaitMs);
        // In exclusive locking mode the first read of a WAL database takes the file's exclusive
        // lock, which fails while another program holds the database open; a rollback-journal
        // database keeps its shared lock, so no other program can write it meanwhile.
        if (DbError e = exec("PRAGMA locking_mode = EXCLUSIVE"))
            return e;
        DbError e = exec("SELECT COUNT(*) FROM sqlite_master");
        if (e && (sqlite3_errcode(m_handle) & 0xff) == SQLITE_BUSY)
            e.number = DatabaseFile::InUse;
        if (e)
            return e;
        // A log left by a program that ended without closing goes into the original now: the
        // log file stays behind when the compact copy replaces the original, empty.
        return exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }

    void close()
    {
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
    }

    DbError vacuumInto(const QString &copy, const DatabaseFile::CancelCheck &cancelled)
    {
        sqlite3_progress_handler(m_handle, 1000, askCancel,
                                 const_cast<DatabaseFile::CancelCheck *>(&cancelled));
        sqlite3_stmt *st = nullptr;
        const QByteArray target = copy.toUtf8();
        int rc = sqlite3_prepare_v2(m_handle, "VACUUM INTO ?", -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(st, 1, target.constData(), int(target.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        DbError e = rc == SQLITE_DONE ? DbError{} : error();
        sqlite3_finalize(st);
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
        if (e && cancelled && cancelled())
            e.number = DatabaseFile::Cancelled;
        return e;
    }

private:
    static constexpr int LockWaitMs = 1000;

    DbError exec(const char *sql)
    {
        return sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? DbError{}
                                                                                   : error();
    }
    DbError error() const
    {
        if (!m_handle)
            return {SQLITE_NOMEM, QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM))};
        return dbErrorFromSqlite(sqlite3_extended_errcode(m_handle),
                                 QString::fromUtf8(sqlite3_errmsg(m_handle)));
    }

    sqlite3 *m_handle = nullptr;
};

// Held for as long as a compaction of one database runs, so that a second compaction of the
// same file, in this process or in another, finds it taken.
class CompactionLock {
public:
    explicit CompactionLock(const QString &databasePath)
        : m_lock(DatabaseFile::workFilePrefix(databasePath) + QStringLiteral("lock"))
    {
    }

    // AlreadyCompacting while another holds it.
    DbError take()
    {
        const int error = m_lock.take();
        if (error == WorkLock::HeldElsewhere)
            return {DatabaseFile::AlreadyCompacting,
                    QStringLiteral("Another compaction of this database is running")};
        return error ? errnoError(error) : DbError{};
    }

private:
    WorkLock m_lock;
};

DbError checkIntegrity(const QString &path)
{
    DbError error;
    auto db = openSongDatabase(path, error);
    if (!db)
        return error;
    // What writing the copy can get wrong is its pages (a short write, a bad sector): the
    // quick check reads every one. The full check's look-up of every index entry in its table
    // (three quarters of a compaction's time) would find only what the original held already.
    QVariant verdict;
    if ((error = db->scalar(QStringLiteral("PRAGMA quick_check"), {}, verdict)))
        return error;
    if (verdict.toString() != QLatin1String("ok"))
        return {SQLITE_CORRUPT, QStringLiteral("The compacted copy failed its integrity check: ") +
                                    verdict.toString()};
    return {};
}

// The copy goes with the work files SQLite may have made beside it.
void removeCopy(const QString &copy)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(copy + QLatin1String(suffix));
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
    CompactionLock lock(original.filePath());
    if (DbError e = lock.take())
        return e;
    removeWorkFiles(original.filePath());
    LockedOriginal locked;
    if (DbError e = locked.open(original.filePath()))
        return e;
    // Noted before the copy exists, so that the next start can remove what a killed run left.
    const WorkRecord record(original.filePath());
    QString copy;
    {
        // VACUUM INTO accepts an empty file as its target.
        QTemporaryFile file(workFilePrefix(original.filePath()) + QStringLiteral("XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open())
            return fileError(file);
        copy = file.fileName();
    }
    DbError error = locked.vacuumInto(copy, cancelled);
    if (!error)
        error = checkIntegrity(copy);
    if (!error)
        error = flushToDisk(copy);
    if (!error) {
        QFile::setPermissions(copy, original.permissions());
        // Renamed while the original is still locked, so nobody writes a log for the original
        // that would then be applied to the copy.
        m_rename(copy, original.filePath(), error);
    }
    if (error) {
        removeCopy(copy);
        return error;
    }
    locked.close();
    // The original's log, emptied at the start and written by nobody since: it must not be
    // taken for the copy's.
    const QString log = original.filePath() + QStringLiteral("-wal");
    if (QFileInfo(log).isFile() && QFileInfo(log).size() == 0)
        QFile::remove(log);
    return error;
}

QString DatabaseFile::workFilePrefix(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QLatin1String(WorkFileMark);
}

void DatabaseFile::removeWorkFiles(const QString &databasePath)
{
    const QFileInfo database(databasePath);
    const QRegularExpression ours(
        QLatin1Char('^') +
        QRegularExpression::escape(QFileInfo(workFilePrefix(databasePath)).fileName()) +
        QStringLiteral("[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
    const QDir folder(database.absolutePath());
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (ours.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

void DatabaseFile::removeLeftoverWork()
{
    IniFile file(AppFolder::settingsFile());
    DatabaseSettings settings(file);
    const QString database = settings.compactingFile();
    if (database.isEmpty())
        return;
    // The database's folder may lie on a server that does not answer: looked at with the guard
    // of its calls, and left for the next start when it does not answer.
    auto removed = std::make_shared<bool>(false);
    const GuardedCall::Outcome outcome =
        GuardedCall::run(QFile::encodeName(database), [database, removed] {
            CompactionLock lock(database);
            if (lock.take().number == AlreadyCompacting)
                return;
            removeWorkFiles(database);
            *removed = true;
        });
    if (outcome == GuardedCall::Outcome::Answered && *removed)
        settings.removeCompactingFile();
}

DatabaseFile::WorkRecord::WorkRecord(const QString &databasePath)
{
    IniFile file(AppFolder::settingsFile());
    DatabaseSettings(file).writeCompactingFile(databasePath);
}

DatabaseFile::WorkRecord::~WorkRecord()
{
    IniFile file(AppFolder::settingsFile());
    DatabaseSettings(file).removeCompactingFile();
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
    copy.setPermissions(newFilePermissions());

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
