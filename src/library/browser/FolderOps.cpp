#include "library/browser/FolderOps.h"

#include "platform/shell/SafeRename.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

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

int copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(entry.filePath());
        if (entry.isDir() && !entry.isSymLink()) {
            if (!QDir().mkpath(target))
                return EACCES;
        } else if (!QFile::copy(entry.filePath(), target)) {
            return QFileInfo(entry.filePath()).isReadable() ? ENOSPC : EACCES;
        }
    }
    return 0;
}

} // namespace

int MoveFolderInto(const QString &folder, const QString &targetFolder)
{
    const QString name = QFileInfo(folder).fileName();
    const QString target = QDir(targetFolder).filePath(name);
    if (QFileInfo::exists(target))
        return EEXIST;
    const int error = renameNoReplace(folder, target);
    if (error != EXDEV)
        return error;
    QTemporaryDir copy(QDir(targetFolder).filePath(QStringLiteral(".zelvio-move-XXXXXX")));
    if (!copy.isValid())
        return EACCES;
    if (const int failed = copyTree(folder, copy.path()))
        return failed;
    if (const int failed = renameNoReplace(copy.path(), target))
        return failed;
    copy.setAutoRemove(false);
    QDir(folder).removeRecursively();
    return 0;
}

QString CopyStartFolder(const QString &remembered, const QString &current)
{
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : current;
}

} // namespace FolderOps
