#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>

// Held for as long as a piece of work (a compaction, a folder move, a recording) runs: a lock on
// a file, taken through its own open file description, so that a second taker finds it taken
// whether it runs in this process or in another. The lock goes with a killed process. A lock
// file beside the work goes with its last holder; a lock on the work's own file (a recording
// being written) leaves the file where it is.
class WorkLock {
public:
    // What take() answers while another holds the lock.
    static constexpr int HeldElsewhere = EWOULDBLOCK;
    enum class File { Beside, OfTheWork };

    explicit WorkLock(const QString &lockFile, File file = File::Beside);
    ~WorkLock() { release(); }
    WorkLock(const WorkLock &) = delete;
    WorkLock &operator=(const WorkLock &) = delete;

    // 0 once held; HeldElsewhere while another holds it; else the errno of the failure.
    int take();

private:
    bool stillNamed(int fd) const;
    void release();

    QByteArray m_path;
    File m_file;
    int m_fd = -1;
};
