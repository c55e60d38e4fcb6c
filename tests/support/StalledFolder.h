#pragma once

#include "platform/guarded/SongFileStatus.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <sys/stat.h>

// A server that stops answering at `folder`, for the object's life: every status call on a path
// that starts with it (a song's, or a folder's before it is listed) waits until the object goes
// (or half a minute has passed). Stand it in with a mount table that lists a file system that can
// stall (MountTableFile), or the calls are not guarded at all.
class StalledFolder {
public:
    explicit StalledFolder(const QByteArray &folder) : StalledFolder(QList<QByteArray>{folder}) {}
    // A server reached by several roads (a second mount point, a symbolic link): a call on a
    // path that starts with any of them waits.
    explicit StalledFolder(const QList<QByteArray> &roads)
    {
        SongFileStatus::setStatusCall([roads, gate = m_release.get_future().share(),
                                       asked = m_asked,
                                       answered = m_answered](const char *path, struct stat *st) {
            const QByteArray asking(path);
            if (std::any_of(roads.begin(), roads.end(), [&asking](const QByteArray &road) {
                    return asking.startsWith(road);
                })) {
                ++*asked;
                gate.wait_for(std::chrono::seconds(30));
                *answered = true;
            }
            return ::stat(path, st);
        });
    }
    ~StalledFolder()
    {
        m_release.set_value();
        SongFileStatus::setStatusCall({});
    }
    StalledFolder(const StalledFolder &) = delete;
    StalledFolder &operator=(const StalledFolder &) = delete;

    // True once a call on the folder has returned.
    bool answered() const { return *m_answered; }
    // The calls made on the folder: each one held its caller until the guard gave it up.
    int asked() const { return *m_asked; }

private:
    std::promise<void> m_release;
    std::shared_ptr<std::atomic<int>> m_asked = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> m_answered = std::make_shared<std::atomic<bool>>(false);
};
