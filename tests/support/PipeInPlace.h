#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe where a program file or a song is looked for. With nothing `fed`, it has no
// writer: a reader that opens it and waits would wait for ever, so after a grace time a guard
// opens the writing end and closes it, and the reader gets an empty file. With bytes `fed`, a
// writer holds it open from the start with those bytes in it and sends nothing more, as a
// stalled download does: a reader that reads past them waits until the grace time ends, when
// the writer closes and the reader meets the end of the file. Either way the test goes on to
// fail instead of hanging.
class PipeInPlace {
public:
    explicit PipeInPlace(const QString &path,
                         std::chrono::milliseconds grace = std::chrono::seconds(3),
                         const QByteArray &fed = {})
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_made && !fed.isEmpty())
            m_writer = feed(fed);
        if (m_made)
            m_guard = std::thread([this, grace] { guard(grace); });
    }
    ~PipeInPlace()
    {
        m_done = true;
        if (m_guard.joinable())
            m_guard.join();
        if (m_writer >= 0)
            ::close(m_writer);
    }
    PipeInPlace(const PipeInPlace &) = delete;
    PipeInPlace &operator=(const PipeInPlace &) = delete;

    bool made() const { return m_made; }
    // All the bytes `fed` are in the pipe.
    bool fedWhole() const { return m_fedWhole; }
    // Whether a reader was found waiting on the pipe and had to be let go.
    bool readerWaited() const { return m_readerWaited; }
    // Still a pipe: nothing replaced it with a file.
    bool stillAPipe() const
    {
        struct stat info {};
        return ::lstat(m_path.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

private:
    // Opened for reading too, so that neither this open nor a reader's waits for the other
    // end; what the pipe cannot hold of `fed` is left out.
    int feed(const QByteArray &fed)
    {
        const int fd = ::open(m_path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        m_fedWhole = fd >= 0 && ::write(fd, fed.constData(), size_t(fed.size())) == fed.size();
        return fd;
    }

    void guard(std::chrono::milliseconds grace)
    {
        const auto start = std::chrono::steady_clock::now();
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() - start < grace)
                continue;
            if (m_writer >= 0) {
                ::close(m_writer);
                m_writer = -1;
                continue;
            }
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
    bool m_fedWhole = false;
    std::atomic<int> m_writer{-1};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_readerWaited{false};
    std::thread m_guard;
};
