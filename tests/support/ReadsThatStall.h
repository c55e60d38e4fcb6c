#pragma once

#include "platform/guarded/GuardedFile.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <unistd.h>

// A server that stops answering the reads of a media file once told to, until released (or half
// a minute has passed), for the object's life.
class ReadsThatStall {
public:
    ReadsThatStall()
    {
        GuardedFile::setReadCall(
            [stalling = m_stalling, held = m_held,
             gate = m_release.get_future().share()](int fd, void *into, size_t size, off_t offset) {
                if (*stalling) {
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
    // Reads that met the stall.
    int held() const { return *m_held; }

private:
    std::shared_ptr<std::atomic<bool>> m_stalling = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> m_held = std::make_shared<std::atomic<int>>(0);
    std::promise<void> m_release;
};
