/*
 * Reads regular files whole or by their head, refusing pipes, devices and folders by checking the
 * open descriptor. readNow does the actual open, check and read loop. readRegularFile and
 * readRegularFileHead run it under GuardedLook with a time limit, while readRegularFileHere runs
 * it directly.
 */
#include "platform/shell/RegularFileRead.h"

#include "platform/guarded/GuardedLook.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// `headOnly`: a longer file gives its first `maxBytes`; otherwise it gives nothing.
std::optional<QByteArray> readNow(const QByteArray &path, qint64 maxBytes, bool headOnly)
{
    // Not blocking: opening a pipe without a writer would wait for one.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing or unreadable path gives nothing.
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> result;
    // The size limit is checked on the open descriptor, so a name swapped after opening is not
    // read. A head read skips the size check.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        (headOnly || info.st_size <= maxBytes)) {
        QByteArray bytes;
        char buffer[64 * 1024];
        for (;;) {
            // A head read asks only for what is still missing. With maxBytes 100,000 it reads
            // 65,536 bytes, then 34,464, then asks for 0, which ends with exactly 100,000 bytes.
            const qint64 wanted = headOnly
                                      ? std::min<qint64>(sizeof buffer, maxBytes - bytes.size())
                                      : qint64(sizeof buffer);
            const ssize_t n = wanted > 0 ? ::read(fd, buffer, size_t(wanted)) : 0;
            if (n < 0 && errno == EINTR)
                continue;
            // A whole-file read that grows past maxBytes while it runs ends with nothing. A read
            // error also gives nothing, and only a clean end gives the bytes.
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

std::optional<QByteArray> readGuarded(const QString &path, qint64 maxBytes, bool headOnly,
                                      int timeoutMs)
{
    if (path.isEmpty())
        return std::nullopt;
    // The pool thread owns the result: a read given up on finishes later into nothing.
    auto result = std::make_shared<std::optional<QByteArray>>();
    const QByteArray name = QFile::encodeName(path);
    const bool finished = GuardedLook::run(
        name, [result, name, maxBytes, headOnly] { *result = readNow(name, maxBytes, headOnly); },
        std::chrono::milliseconds(timeoutMs));
    // A read given up after timeoutMs counts as a missing file.
    if (!finished)
        return std::nullopt;
    return std::move(*result);
}

} // namespace

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, int timeoutMs)
{
    return readGuarded(path, maxBytes, false, timeoutMs);
}

std::optional<QByteArray> readRegularFileHead(const QString &path, qint64 maxBytes, int timeoutMs)
{
    return readGuarded(path, maxBytes, true, timeoutMs);
}

std::optional<QByteArray> readRegularFileHere(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty())
        return std::nullopt;
    return readNow(QFile::encodeName(path), maxBytes, false);
}
