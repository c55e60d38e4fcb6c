#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <sys/types.h>

class PendingCall;

// A regular file read with the guard of a song's read, by a reader that can be told to stop
// waiting (a media pipeline's flush). While a file system that can stall is mounted, the open
// and every read run on a thread of the blocking-call pool: the caller waits at most the read
// time limit, or until cancel(). A call a flush stopped waiting for stays the path's call until
// it answers: the next call at the path, of this file or of one opened anew, waits for it
// rather than start another, so a path never holds more than one thread, and the limit counts
// from its first unanswered call whatever flushed it meanwhile. A call given up goes on alone;
// the file is stalled from then on (its later reads fail at once), and its place is unanswered
// to every guarded call until that call returns (UnansweredCalls).
class GuardedFile {
public:
    enum class Status { Done, NotAFile, Failed, Stalled, Cancelled };
    struct Result {
        Status status = Status::Failed;
        qint64 bytes = 0; // read, or the file's size after an open
        int error = 0;    // errno of a failed call
    };

    GuardedFile();
    ~GuardedFile();
    GuardedFile(const GuardedFile &) = delete;
    GuardedFile &operator=(const GuardedFile &) = delete;

    // Opens the file at `path`: only a regular file (a pipe, a device or a folder is NotAFile,
    // without waiting for a writer).
    Result open(const QByteArray &path);
    qint64 size() const { return m_size; }
    // Up to `size` bytes at `offset` into `into`; 0 bytes at the end of the file.
    Result read(qint64 offset, char *into, qint64 size);
    // Any thread: a wait under way, and every later one until resume(), ends as Cancelled.
    void cancel();
    void resume();

    // The read call, pread(2) unless set: tests stand in a file whose reads stall with one that
    // does not return. An empty call goes back to pread(2).
    using ReadCall = std::function<ssize_t(int fd, void *into, size_t size, off_t offset)>;
    static void setReadCall(ReadCall call);

private:
    struct Shared;
    // Runs `call` here while no file system can stall, else on a pool thread as described.
    Result run(std::function<Result()> call);
    // Waits for `call` until it answers (true), the limit since it started passes or cancel().
    bool waitFor(const std::shared_ptr<PendingCall> &call);
    Result giveUp(const std::shared_ptr<PendingCall> &call);
    Result stalled();

    std::shared_ptr<Shared> m_shared;
    QByteArray m_path;
    qint64 m_size = 0;
    bool m_stalled = false;
};
