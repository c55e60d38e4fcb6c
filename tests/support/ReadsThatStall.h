#pragma once

#include "platform/guarded/GuardedFile.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// A server that stops answering the reads of a media file once told to, until released (or half
// a minute has passed), for the object's life.
class ReadsThatStall {
public:
    ReadsThatStall()
    {
        GuardedFile::setReadCall(
            [stalling = m_stalling, from = m_from, held = m_held,
             gate = m_release.get_future().share()](int fd, void *into, size_t size, off_t offset) {
                if (*stalling && stalls(fd, qint64(offset) + qint64(size), offset, *from)) {
                    ++*held;
                    gate.wait_for(std::chrono::seconds(30));
                }
                return ::pread(fd, into, size, offset);
            });
    }
    ~ReadsThatStall()
    {
        m_release.set_value();
        GuardedFile::setReadCall({});
    }
    ReadsThatStall(const ReadsThatStall &) = delete;
    ReadsThatStall &operator=(const ReadsThatStall &) = delete;

    void stall() { *m_stalling = true; }
    // From now on, as a share that stops answering mid-song: a read that goes past `fraction`
    // of the file stalls, unless it lies in the file's last 64 KiB (where a player looks for
    // tags and indexes before it plays).
    void stallFrom(double fraction)
    {
        *m_from = fraction;
        stall();
    }
    // Reads that met the stall.
    int held() const { return *m_held; }

private:
    static bool stalls(int fd, qint64 end, qint64 offset, double from)
    {
        struct stat info {};
        if (from <= 0 || ::fstat(fd, &info) != 0)
            return true;
        const qint64 size = qint64(info.st_size);
        return end > qint64(double(size) * from) && offset < size - 64 * 1024;
    }

    std::shared_ptr<std::atomic<double>> m_from = std::make_shared<std::atomic<double>>(0);
    std::shared_ptr<std::atomic<bool>> m_stalling = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> m_held = std::make_shared<std::atomic<int>>(0);
    std::promise<void> m_release;
};
