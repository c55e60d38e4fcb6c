#include "platform/guarded/GuardedFile.h"

#include "platform/guarded/PendingCall.h"
#include "platform/guarded/ReadTimeLimit.h"
#include "platform/guarded/StallFreeMounts.h"
#include "platform/guarded/UnansweredCalls.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex readCallMutex;
GuardedFile::ReadCall readCall;

ssize_t callRead(int fd, void *into, size_t size, off_t offset)
{
    GuardedFile::ReadCall call;
    {
        const std::lock_guard lock(readCallMutex);
        call = readCall;
    }
    return call ? call(fd, into, size, offset) : ::pread(fd, into, size, offset);
}

GuardedFile::Result readAt(int fd, qint64 offset, char *into, qint64 size)
{
    qint64 filled = 0;
    while (filled < size) {
        const ssize_t n =
            callRead(fd, into + filled, size_t(size - filled), off_t(offset + filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {GuardedFile::Status::Failed, filled, errno};
        if (n == 0)
            break;
        filled += n;
    }
    return {GuardedFile::Status::Done, filled};
}

} // namespace

// What the file and the calls still under way on the pool share: the descriptor is closed when
// the last of them lets it go.
struct GuardedFile::Shared {
    std::mutex mutex;
    std::atomic<bool> cancelled = false;
    std::shared_ptr<PendingCall> waitingFor; // the call a wait is under way for
    int fd = -1;

    ~Shared()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

GuardedFile::GuardedFile() : m_shared(std::make_shared<Shared>()) {}

GuardedFile::~GuardedFile() = default;

GuardedFile::Result GuardedFile::open(const QByteArray &path)
{
    m_path = path;
    const std::shared_ptr<Shared> shared = m_shared;
    const Result result = run([shared, path] {
        // Not blocking: a pipe without a writer would wait for one.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return Result{Status::Failed, 0, errno};
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            const int error = errno;
            ::close(fd);
            return Result{Status::Failed, 0, error};
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(fd);
            return Result{Status::NotAFile};
        }
        const std::lock_guard lock(shared->mutex);
        shared->fd = fd;
        return Result{Status::Done, qint64(info.st_size)};
    });
    if (result.status == Status::Done)
        m_size = result.bytes;
    return result;
}

GuardedFile::Result GuardedFile::read(qint64 offset, char *into, qint64 size)
{
    if (size <= 0)
        return {Status::Done, 0};
    // The pool's thread reads into memory of its own: a read given up may still fill it later.
    auto buffer = std::make_shared<QByteArray>(size, Qt::Uninitialized);
    const std::shared_ptr<Shared> shared = m_shared;
    const Result result = run([shared, buffer, offset] {
        return readAt(shared->fd, offset, buffer->data(), buffer->size());
    });
    if (result.status == Status::Done)
        std::memcpy(into, buffer->constData(), size_t(result.bytes));
    return result;
}

void GuardedFile::cancel()
{
    m_shared->cancelled = true;
    std::shared_ptr<PendingCall> waiting;
    {
        const std::lock_guard lock(m_shared->mutex);
        waiting = m_shared->waitingFor;
    }
    if (waiting)
        waiting->wake();
}

void GuardedFile::resume()
{
    m_shared->cancelled = false;
}

void GuardedFile::setReadCall(ReadCall call)
{
    const std::lock_guard lock(readCallMutex);
    readCall = std::move(call);
}

GuardedFile::Result GuardedFile::run(std::function<Result()> call)
{
    if (m_stalled)
        return {Status::Stalled};
    if (StallFreeMounts::all())
        return call();
    if (m_shared->cancelled)
        return {Status::Cancelled};
    if (UnansweredCalls::unanswered(m_path))
        return stalled();
    // One call at a time at a path: a call that a flush stopped waiting for and that has not
    // answered yet is waited for again, its time counted from its start, instead of leaving a
    // thread behind at every flush.
    if (const std::shared_ptr<PendingCall> earlier = UnansweredCalls::at(m_path)) {
        if (!waitFor(earlier))
            return m_shared->cancelled ? Result{Status::Cancelled} : giveUp(earlier);
    }
    // The pool's thread writes the answer: a call given up answers later into nothing.
    auto answer = std::make_shared<Result>();
    const std::shared_ptr<PendingCall> pending =
        PendingCall::start(m_path, [answer, call = std::move(call)] { *answer = call(); });
    if (!pending)
        return {Status::Failed, 0, EAGAIN};
    if (waitFor(pending))
        return *answer;
    if (!m_shared->cancelled)
        return giveUp(pending);
    UnansweredCalls::keep(pending, false);
    return {Status::Cancelled};
}

bool GuardedFile::waitFor(const std::shared_ptr<PendingCall> &call)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->waitingFor = call;
    }
    const bool answered = call->waitUntil(
        call->since() + std::chrono::milliseconds(guardedReadTimeLimit()), &m_shared->cancelled);
    const std::lock_guard lock(m_shared->mutex);
    m_shared->waitingFor.reset();
    return answered;
}

GuardedFile::Result GuardedFile::giveUp(const std::shared_ptr<PendingCall> &call)
{
    UnansweredCalls::keep(call, true);
    return stalled();
}

GuardedFile::Result GuardedFile::stalled()
{
    m_stalled = true;
    return {Status::Stalled};
}
