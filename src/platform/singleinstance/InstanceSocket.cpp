/*
 * Picks the per-user socket path and prepares its folder: $XDG_RUNTIME_DIR is used only when it
 * passes isPrivateFolder, otherwise a private folder named after the user is made under the
 * temporary folder. Both checks use lstat, so a link is never taken for the folder itself.
 */
#include "platform/singleinstance/InstanceSocket.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

bool makePrivateFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // EEXIST lets an existing entry through to the checks below; the umask may narrow the new
    // mode, and the chmod below corrects that.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // chmod runs only when the permission bits differ from 0700.
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

// An existing real folder of this user that nobody else may enter.
bool isPrivateFolder(const QString &folder)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString instanceSocketPath(QString *refusedFolder)
{
    // For uid 1000 this is "zelvio-1000"; with XDG_RUNTIME_DIR set to "/run/user/1000" the socket
    // is "/run/user/1000/zelvio-1000".
    const QString name = QStringLiteral("zelvio-%1").arg(::geteuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QDir(runtime).filePath(name);
    // With a temporary folder of "/tmp" the socket becomes "/tmp/zelvio-1000/zelvio-1000".
    const QString folder = QDir(QDir::tempPath()).filePath(name);
    if (!makePrivateFolder(folder)) {
        if (refusedFolder)
            *refusedFolder = folder;
        return QString();
    }
    return QDir(folder).filePath(name);
}
