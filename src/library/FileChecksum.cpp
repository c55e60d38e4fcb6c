#include "library/FileChecksum.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool FileChecksum(const QString &path, qint32 &sum)
{
    sum = 0;
    // The system's own calls: a duplicate search sums every song file, and QFile would ask
    // for the file's kind and set up its buffer each time.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // One read of the whole sampled span, then the blocks are summed from the buffer.
    char buffer[ChecksumSpan];
    qint64 read = 0;
    while (read < ChecksumSpan) {
        const ssize_t n = ::read(fd, buffer + read, size_t(ChecksumSpan - read));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            read = -1;
            break;
        }
        if (n == 0)
            break;
        read += n;
    }
    ::close(fd);
    if (read < 0)
        return false;
    for (int block = 0; block < ChecksumBlocks; ++block) {
        const qint64 start = qint64(block) * ChecksumBlockStep;
        const qint64 end = std::min<qint64>(start + ChecksumBlockSize, read);
        for (qint64 i = start; i < end; ++i)
            sum += static_cast<unsigned char>(buffer[i]);
    }
    return true;
}

qint32 FileChecksum(const QString &path)
{
    qint32 sum = 0;
    FileChecksum(path, sum);
    return sum;
}
