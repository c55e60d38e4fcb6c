#include "library/browser/FolderOps.h"

#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/shell/SafeRename.h"
#include "platform/shell/WorkLock.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderOps {

bool IsAcceptableName(const QString &name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

int CreateNumberedFolder(const QString &parent, const QString &base, QString &created)
{
    const QString folder = parent.endsWith(QLatin1Char('/')) ? parent : parent + QLatin1Char('/');
    for (long n = 0;; ++n) {
        const QString candidate =
            folder + (n == 0 ? base : base + QLatin1Char(' ') + QString::number(n));
        if (::mkdir(QFile::encodeName(candidate).constData(), 0777) == 0) {
            created = candidate;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
}

QStringList LocalDropPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths << QDir::cleanPath(url.toLocalFile());
    }
    return paths;
}

namespace {

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

MoveFailure failure(const QString &entry, int error = errno)
{
    return MoveFailure{error, entry, false};
}

// Where the settings file notes the work folder of a move across file systems while it runs.
const QString MoveSection = QStringLiteral("OPTIONS");
const QString MoveWorkKey = QStringLiteral("FolderMoveWork");
constexpr char MoveWorkPrefix[] = ".zelvio-move-";

// The lock a move holds beside its work folder for as long as it runs.
QString lockFileOf(const QString &work)
{
    return work + QStringLiteral(".lock");
}

// Whether an entry (a dangling link too) may still stand at `path`: only "no such entry" says
// it is gone.
bool stillThere(const QString &path)
{
    struct stat info {};
    return ::lstat(local(path).constData(), &info) == 0 || errno != ENOENT;
}

// Notes the work folder for the lifetime of the move (a path the file cannot hold goes
// unnoted); RemoveKilledMoveCopy reads it at the next start.
class MoveRecord {
public:
    explicit MoveRecord(const QString &work)
    {
        IniFile(AppFolder::settingsFile()).writeString(MoveSection, MoveWorkKey, work);
    }
    ~MoveRecord() { IniFile(AppFolder::settingsFile()).deleteKey(MoveSection, MoveWorkKey); }
    MoveRecord(const MoveRecord &) = delete;
    MoveRecord &operator=(const MoveRecord &) = delete;
};

// The entries of `folder` (hidden ones and dangling links included), never following a link.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The first special file in the tree below `folder`, looked at without following links.
MoveFailure findSpecialFile(const QString &folder)
{
    for (const QString &name : entriesOf(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat info {};
        if (::lstat(local(path).constData(), &info) != 0)
            return failure(path);
        if (S_ISDIR(info.st_mode)) {
            const MoveFailure inner = findSpecialFile(path);
            if (inner.failed())
                return inner;
        } else if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
            return MoveFailure{0, path, true};
        }
    }
    return {};
}

MoveFailure copyRegularFile(const QString &from, const QString &to)
{
    // Not blocking and not through a link: what was looked at is what is read.
    const int in = ::open(local(from).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0)
        return failure(from);
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        const MoveFailure f = S_ISREG(info.st_mode) ? failure(from) : MoveFailure{0, from, true};
        ::close(in);
        return f;
    }
    const int out = ::open(local(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                           info.st_mode & 07777);
    if (out < 0) {
        const MoveFailure f = failure(to);
        ::close(in);
        return f;
    }
    MoveFailure result;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = failure(from);
            break;
        }
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n && !result.failed();) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno != EINTR)
                result = failure(to);
            else if (w > 0)
                done += w;
        }
        if (result.failed())
            break;
    }
    ::close(in);
    if (::close(out) != 0 && !result.failed())
        result = failure(to);
    return result;
}

// Copies the contents of `from` into the existing folder `to`: folders as folders, links as
// links (pointing where they pointed), regular files byte for byte.
MoveFailure copyTree(const QString &from, const QString &to)
{
    for (const QString &name : entriesOf(from)) {
        const QString source = from + QLatin1Char('/') + name;
        const QString target = to + QLatin1Char('/') + name;
        struct stat info {};
        if (::lstat(local(source).constData(), &info) != 0)
            return failure(source);
        MoveFailure f;
        if (S_ISLNK(info.st_mode)) {
            QByteArray link(qsizetype(info.st_size > 0 ? info.st_size : 4096) + 1,
                            Qt::Uninitialized);
            const ssize_t n =
                ::readlink(local(source).constData(), link.data(), size_t(link.size()));
            if (n < 0)
                return failure(source);
            link.truncate(n);
            if (::symlink(link.constData(), local(target).constData()) != 0)
                return failure(target);
        } else if (S_ISDIR(info.st_mode)) {
            if (::mkdir(local(target).constData(), 0777) != 0)
                return failure(target);
            f = copyTree(source, target);
        } else if (S_ISREG(info.st_mode)) {
            f = copyRegularFile(source, target);
        } else {
            f = MoveFailure{0, source, true};
        }
        if (f.failed())
            return f;
    }
    return {};
}

// The first entry of `from` that its copy `to` lacks, holds as another kind of entry, or (a
// file) holds with another length.
MoveFailure findLostEntry(const QString &from, const QString &to)
{
    for (const QString &name : entriesOf(from)) {
        const QString source = from + QLatin1Char('/') + name;
        const QString copy = to + QLatin1Char('/') + name;
        struct stat original {
        }, copied{};
        if (::lstat(local(source).constData(), &original) != 0)
            return failure(source);
        if (::lstat(local(copy).constData(), &copied) != 0 ||
            (original.st_mode & S_IFMT) != (copied.st_mode & S_IFMT) ||
            (S_ISREG(original.st_mode) && original.st_size != copied.st_size))
            return MoveFailure{0, source, false, true};
        if (S_ISDIR(original.st_mode)) {
            const MoveFailure inner = findLostEntry(source, copy);
            if (inner.failed())
                return inner;
        }
    }
    return {};
}

} // namespace

MoveFailure MoveFolderInto(const QString &folder, const QString &targetFolder)
{
    const QString name = QFileInfo(folder).fileName();
    const QString target = QDir(targetFolder).filePath(name);
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return failure(target, EEXIST);
    const int error = renameNoReplace(folder, target);
    if (error != EXDEV)
        return error ? failure(folder, error) : MoveFailure{};
    if (const MoveFailure special = findSpecialFile(folder); special.failed())
        return special;
    // The copy is removed with everything in it unless it has become the target.
    QTemporaryDir copy(
        QDir(targetFolder).filePath(QLatin1String(MoveWorkPrefix) + QStringLiteral("XXXXXX")));
    if (!copy.isValid())
        return failure(targetFolder, EACCES);
    // Taken before the copy is noted: another instance's start leaves a locked copy alone.
    WorkLock lock(lockFileOf(copy.path()));
    if (const int error = lock.take())
        return failure(targetFolder, error);
    const MoveRecord record(copy.path());
    MoveFailure failed = copyTree(folder, copy.path());
    if (!failed.failed())
        failed = findLostEntry(folder, copy.path());
    if (!failed.failed()) {
        if (const int error = renameNoReplace(copy.path(), target))
            failed = failure(target, error);
    }
    if (failed.failed()) {
        copy.remove(); // before the record goes, so that a kill leaves nothing unrecorded
        return failed;
    }
    copy.setAutoRemove(false);
    QDir(folder).removeRecursively();
    return {};
}

void RemoveKilledMoveCopy()
{
    IniFile settings(AppFolder::settingsFile());
    const QString work = settings.readString(MoveSection, MoveWorkKey, QString());
    if (work.isEmpty())
        return;
    // Only a folder of the move's own name: the settings file is the user's to edit.
    static const QRegularExpression ours(QLatin1Char('^') +
                                         QRegularExpression::escape(QLatin1String(MoveWorkPrefix)) +
                                         QStringLiteral("[A-Za-z0-9]{6}$"));
    const QFileInfo info(work);
    if (!ours.match(info.fileName()).hasMatch()) {
        settings.deleteKey(MoveSection, MoveWorkKey);
        return;
    }
    const bool ownFolder = info.isDir() && !info.isSymLink();
    {
        // Free once its move has ended, also when it was killed; the running move removes its
        // note. Its file goes when this lock is let go.
        WorkLock lock(lockFileOf(work));
        if (lock.take() == WorkLock::HeldElsewhere)
            return;
        if (ownFolder)
            QDir(work).removeRecursively();
    }
    // A folder that cannot be written now (read-only, or its medium) keeps them: the note stays
    // for a later start to try again.
    if ((ownFolder && stillThere(work)) || stillThere(lockFileOf(work)))
        return;
    settings.deleteKey(MoveSection, MoveWorkKey);
}

QString CopyStartFolder(const QString &remembered, const QString &current)
{
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : current;
}

} // namespace FolderOps
