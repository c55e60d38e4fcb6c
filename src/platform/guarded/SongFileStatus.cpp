#include "platform/guarded/SongFileStatus.h"

#include "platform/guarded/GuardedLook.h"
#include "platform/guarded/UndecodedNames.h"

#include <QFile>

#include <cerrno>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace {

std::mutex callMutex;
SongFileStatus::StatusCall statusCall;

int callStatus(const char *path, struct stat *status)
{
    SongFileStatus::StatusCall call;
    {
        const std::lock_guard lock(callMutex);
        call = statusCall;
    }
    return call ? call(path, status) : ::stat(path, status);
}

SongFileStatus statusOf(const QByteArray &path)
{
    struct stat info {};
    if (callStatus(path.constData(), &info) != 0) {
        // Only a path that leads nowhere is missing: one the system will not let us look at (a
        // folder without the right to enter it, a loop of links) holds something all the same.
        if (errno != ENOENT && errno != ENOTDIR)
            return {SongFileStatus::Kind::Other, 0};
        return {SongFileStatus::Kind::Missing, 0,
                UndecodedNames::lostOnTheWay(QFile::decodeName(path))};
    }
    if (S_ISREG(info.st_mode))
        return {SongFileStatus::Kind::File, qint64(info.st_size)};
    if (S_ISDIR(info.st_mode))
        return {SongFileStatus::Kind::Folder, 0};
    return {SongFileStatus::Kind::Other, 0};
}

} // namespace

SongFileStatus SongFileStatus::of(const QString &path)
{
    if (path.isEmpty())
        return {};
    // The pool's thread owns the answer: a question given up on finishes later into nothing.
    auto answer = std::make_shared<SongFileStatus>();
    const QByteArray name = QFile::encodeName(path);
    if (!GuardedLook::run(name, [answer, name] { *answer = statusOf(name); }))
        return {Kind::Unanswered, 0};
    return *answer;
}

SongFileStatus SongFileStatus::unguarded(const QString &path)
{
    if (path.isEmpty())
        return {};
    return statusOf(QFile::encodeName(path));
}

void SongFileStatus::setStatusCall(StatusCall call)
{
    const std::lock_guard lock(callMutex);
    statusCall = std::move(call);
}
