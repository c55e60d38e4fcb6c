#include "platform/guarded/GuardedFile.h"

#include "platform/guarded/BlockingCallPool.h"
#include "platform/guarded/ReadTimeLimit.h"
#include "platform/guarded/StallFreeMounts.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>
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

// The paths with a call given up that has not returned: an open there would only wait again.
struct StalledPaths {
    std::mutex mutex;
    std::multiset<QByteArray> paths;
};

// Never destroyed: a call still blocked at exit must find it alive.
StalledPaths &stalledPaths()
{
    static auto *paths = new StalledPaths;
    return *paths;
}

bool isStalled(const QByteArray &path)
{
    StalledPaths &stalled = stalledPaths();
    const std::lock_guard lock(stalled.mutex);
    return stalled.paths.count(path) > 0;
}

void rememberStalled(const QByteArray &path)
{
    StalledPaths &stalled = stalledPaths();
    const std::lock_guard lock(stalled.mutex);
    stalled.paths.insert(path);
}

void forgetStalled(const QByteArray &path)
{
    StalledPaths &stalled = stalledPaths();
    const std::lock_guard lock(stalled.mutex);
    if (const auto at = stalled.paths.find(path); at != stalled.paths.end())
        stalled.paths.erase(at);
}

} // namespace

// What the file and the calls still under way on the pool share: the descriptor is closed when
// the last of them lets it go.
struct GuardedFile::Shared {
    std::mutex mutex;
    std::condition_variable woken;
    bool cancelled = false;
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
    if (isStalled(path)) {
        m_stalled = true;
        return {Status::Stalled};
    }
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
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->cancelled = true;
    }
    m_shared->woken.notify_all();
}

void GuardedFile::resume()
{
    const std::lock_guard lock(m_shared->mutex);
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
    struct Job {
        Result result;
        bool done = false;
        bool givenUp = false;
    };
    auto job = std::make_shared<Job>();
    const std::shared_ptr<Shared> shared = m_shared;
    {
        const std::lock_guard lock(shared->mutex);
        if (shared->cancelled)
            return {Status::Cancelled};
    }
    const QByteArray path = m_path;
    try {
        BlockingCallPool::instance().start([job, shared, path, call = std::move(call)] {
            const Result result = call();
            bool givenUp = false;
            {
                const std::lock_guard lock(shared->mutex);
                job->result = result;
                job->done = true;
                givenUp = job->givenUp;
            }
            shared->woken.notify_all();
            if (givenUp)
                forgetStalled(path);
        });
    } catch (const std::system_error &) {
        return {Status::Failed, 0, EAGAIN};
    }
    std::unique_lock lock(shared->mutex);
    shared->woken.wait_for(lock, std::chrono::milliseconds(guardedReadTimeLimit()),
                           [&] { return job->done || shared->cancelled; });
    if (job->done)
        return job->result;
    if (shared->cancelled)
        return {Status::Cancelled};
    // Under the lock: the call forgets the path only after this has remembered it.
    job->givenUp = true;
    rememberStalled(path);
    m_stalled = true;
    return {Status::Stalled};
}
