#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>

// Held for as long as a piece of work (a compaction, a folder move) runs: a lock on a file
// beside the work, taken through its own open file description, so that a second taker finds
// it taken whether it runs in this process or in another. The lock goes with a killed process;
// the lock file goes with its last holder.
class WorkLock {
public:
    // What take() answers while another holds the lock.
    static constexpr int HeldElsewhere = EWOULDBLOCK;

    explicit WorkLock(const QString &lockFile);
    ~WorkLock() { release(); }
    WorkLock(const WorkLock &) = delete;
    WorkLock &operator=(const WorkLock &) = delete;

    // 0 once held; HeldElsewhere while another holds it; else the errno of the failure.
    int take();

private:
    bool stillNamed(int fd) const;
    void release();

    QByteArray m_path;
    int m_fd = -1;
};
