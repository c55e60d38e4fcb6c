#include "platform/shell/RegularFileRead.h"

#include "platform/engine/BlockingCallPool.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<QByteArray> readNow(const QByteArray &path, qint64 maxBytes)
{
    // Not blocking: opening a pipe without a writer would wait for one.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> result;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        QByteArray bytes;
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || bytes.size() + n > maxBytes) {
                if (n == 0)
                    result = bytes;
                break;
            }
            bytes.append(buffer, qsizetype(n));
        }
    }
    ::close(fd);
    return result;
}

} // namespace

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, int timeoutMs)
{
    if (path.isEmpty())
        return std::nullopt;
    // The pool thread owns the result: a read given up on finishes later into nothing.
    auto result = std::make_shared<std::optional<QByteArray>>();
    const bool finished = BlockingCallPool::instance().runFileRead(
        [result, name = QFile::encodeName(path), maxBytes] { *result = readNow(name, maxBytes); },
        std::chrono::milliseconds(timeoutMs));
    if (!finished)
        return std::nullopt;
    return std::move(*result);
}
