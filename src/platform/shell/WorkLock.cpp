#include "platform/shell/WorkLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

WorkLock::WorkLock(const QString &lockFile, File file)
    : m_path(QFile::encodeName(lockFile)), m_file(file)
{
}

int WorkLock::take()
{
    // A holder that ends removes the file before it lets go: a lock won on a file no longer
    // at the path is tried again on the file there now.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
            const int number = errno;
            ::close(fd);
            return number == EAGAIN || number == EACCES ? HeldElsewhere : number;
        }
        if (stillNamed(fd)) {
            m_fd = fd;
            return 0;
        }
        ::close(fd);
    }
    return HeldElsewhere;
}

bool WorkLock::stillNamed(int fd) const
{
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::stat(m_path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void WorkLock::release()
{
    if (m_fd < 0)
        return;
    if (m_file == File::Beside)
        ::unlink(m_path.constData()); // while held: no other holder can be using it
    ::close(m_fd);
    m_fd = -1;
}
