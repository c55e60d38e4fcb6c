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
        GuardedFile::setReadCall([stalling = m_stalling, midSong = m_midSong, read = m_read,
                                  held = m_held, gate = m_release.get_future().share()](
                                     int fd, void *into, size_t size, off_t offset) {
            const qint64 end = qint64(offset) + qint64(size);
            const bool inTail = nearTheEnd(fd, offset);
            if (*stalling && (!*midSong || (!inTail && end > *read))) {
                ++*held;
                gate.wait_for(std::chrono::seconds(30));
            } else if (!inTail) {
                qint64 furthest = *read;
                while (end > furthest && !read->compare_exchange_weak(furthest, end)) {
                }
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
    // From now on, as a share that stops answering mid-song: a read of bytes not read before
    // stalls, unless it lies in the file's last 64 KiB (where a player looks for tags and
    // indexes before it plays); what the player reads again still comes.
    void stallPastWhatWasRead()
    {
        *m_midSong = true;
        stall();
    }
    // Reads that met the stall.
    int held() const { return *m_held; }

private:
    static bool nearTheEnd(int fd, off_t offset)
    {
        struct stat info {};
        return ::fstat(fd, &info) == 0 && offset >= info.st_size - 64 * 1024;
    }

    std::shared_ptr<std::atomic<bool>> m_stalling = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_midSong = std::make_shared<std::atomic<bool>>(false);
    // The end of the furthest read outside the file's tail.
    std::shared_ptr<std::atomic<qint64>> m_read = std::make_shared<std::atomic<qint64>>(0);
    std::shared_ptr<std::atomic<int>> m_held = std::make_shared<std::atomic<int>>(0);
    std::promise<void> m_release;
};
