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
#include <thread>

// A server that stops answering at `folder`, for the object's life: every status call on a path
// that starts with it (a song's, or a folder's before it is listed) waits until the object goes
// (or half a minute has passed). Stand it in with a mount table that lists a file system that can
// stall (MountTableFile), or the calls are not guarded at all.
class StalledFolder {
public:
    explicit StalledFolder(const QByteArray &folder) : StalledFolder(QList<QByteArray>{folder}) {}
    // A server reached by several roads (a second mount point, a symbolic link): a call on a
    // path that starts with any of them waits. With `answerAfterMs` at 0 or more the server is
    // slow instead: each such call answers after that long.
    explicit StalledFolder(const QList<QByteArray> &roads, int answerAfterMs = -1)
    {
        SongFileStatus::setStatusCall([roads, answerAfterMs, gate = m_release.get_future().share(),
                                       asked = m_asked, firstAsked = m_firstAsked,
                                       answered = m_answered](const char *path, struct stat *st) {
            const QByteArray asking(path);
            if (std::any_of(roads.begin(), roads.end(), [&asking](const QByteArray &road) {
                    return asking.startsWith(road);
                })) {
                Clock::rep none = 0;
                firstAsked->compare_exchange_strong(none, Clock::now().time_since_epoch().count());
                ++*asked;
                if (answerAfterMs < 0)
                    gate.wait_for(std::chrono::seconds(30));
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(answerAfterMs));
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
    // Milliseconds since the first of them; 0 before one.
    qint64 msSinceFirstCall() const
    {
        const Clock::rep first = *m_firstAsked;
        if (first == 0)
            return 0;
        const Clock::duration since = Clock::now().time_since_epoch() - Clock::duration(first);
        return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    }

private:
    using Clock = std::chrono::steady_clock;

    std::promise<void> m_release;
    std::shared_ptr<std::atomic<int>> m_asked = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<Clock::rep>> m_firstAsked =
        std::make_shared<std::atomic<Clock::rep>>(0);
    std::shared_ptr<std::atomic<bool>> m_answered = std::make_shared<std::atomic<bool>>(false);
};
