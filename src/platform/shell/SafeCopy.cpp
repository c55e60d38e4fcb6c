/*
 * Copies a regular file into a uniquely named work file beside the target and renames it into
 * place only once the data is flushed to disk and its mode is set. Until that rename, a failure
 * leaves the target as it was, and the work file is removed by the QTemporaryFile destructor.
 */
#include "platform/shell/SafeCopy.h"

#include "platform/NewFileMode.h"
#include "platform/shell/SafeRename.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes all of `fd` (a regular file) to `out`; 0 or the errno.
int copyContents(int fd, int out)
{
    // Short writes are continued from where they stopped, and an interrupted read or write is
    // retried.
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ::fsync(out) == 0 ? 0 : errno;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return errno;
            done += w;
        }
    }
}

} // namespace

int copyFileThroughWorkFile(const QString &from, const QString &to, bool replace,
                            CopyPermissions permissions)
{
    // Not blocking: a pipe would wait for a writer.
    const int fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // When fstat itself fails, `info` stays zeroed, so the result is EINVAL rather than
        // EISDIR.
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return error;
    }
    const QFileInfo target(to);
    // A target of "/a/song.mp3" gives a hidden work file "/a/.song.mp3.<unique>.part" in the same
    // folder, so the rename stays on one file system.
    QTemporaryFile work(target.path() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX.part"));
    if (!work.open()) {
        const int error = errno ? errno : EACCES;
        ::close(fd);
        return error;
    }
    int error = copyContents(fd, work.handle());
    ::close(fd);
    const mode_t mode =
        permissions == CopyPermissions::OfNewFile ? newFileMode() : info.st_mode & 07777;
    if (error == 0 && ::fchmod(work.handle(), mode) != 0)
        error = errno;
    work.close();
    // The rename happens only when the copy, the fsync and the fchmod all succeeded.
    if (error == 0)
        error =
            replace ? renameReplacing(work.fileName(), to) : renameNoReplace(work.fileName(), to);
    if (error == 0)
        work.setAutoRemove(false); // it is `to` now
    return error;
}
