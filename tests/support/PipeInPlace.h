#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe with no writer where a program file is looked for. A reader that opens it and
// waits would wait for ever: after a grace time a guard opens the writing end and closes it,
// so the reader gets an empty file and the test goes on to fail instead of hanging.
class PipeInPlace {
public:
    explicit PipeInPlace(const QString &path,
                         std::chrono::milliseconds grace = std::chrono::seconds(3))
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_made)
            m_guard = std::thread([this, grace] { guard(grace); });
    }
    ~PipeInPlace()
    {
        m_done = true;
        if (m_guard.joinable())
            m_guard.join();
    }
    PipeInPlace(const PipeInPlace &) = delete;
    PipeInPlace &operator=(const PipeInPlace &) = delete;

    bool made() const { return m_made; }
    // Whether a reader was found waiting on the pipe and had to be let go.
    bool readerWaited() const { return m_readerWaited; }
    // Still a pipe: nothing replaced it with a file.
    bool stillAPipe() const
    {
        struct stat info {};
        return ::lstat(m_path.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

private:
    void guard(std::chrono::milliseconds grace)
    {
        const auto start = std::chrono::steady_clock::now();
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() - start < grace)
                continue;
            // Succeeds only while a reader holds the pipe open, which a reader that merely
            // looks at it never does for longer than a moment.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_readerWaited = true;
                ::close(fd);
            }
        }
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_readerWaited{false};
    std::thread m_guard;
};
