#include "library/FileChecksum.h"

#include <QFile>

bool FileChecksum(const QString &path, qint32 &sum)
{
    sum = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One read of the whole sampled span, then the blocks are summed from the buffer.
    char buffer[ChecksumSpan];
    const qint64 read = file.read(buffer, ChecksumSpan);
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
