#pragma once

#include "platform/db/SqliteFileGuard.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// A server whose song database files stop answering once told to, for the object's life: from
// stall() on, every call on a database's files under `folder` (those `which` picks, all by
// default) waits until release() (or half a minute has passed). Every call under the folder is
// recorded in its order. Stand it in with a mount table that lists a file system that can
// stall (MountTableFile), or the calls are not guarded at all.
class StalledDatabase {
public:
    using Call = SqliteFileGuard::Call;

    explicit StalledDatabase(QByteArray folder) : m_state(std::make_shared<State>())
    {
        SqliteFileGuard::setCallHook([state = m_state, folder](const QByteArray &path, Call call) {
            if (path.startsWith(folder))
                state->meet(path, call);
        });
    }
    ~StalledDatabase()
    {
        release();
        SqliteFileGuard::setCallHook({});
    }
    StalledDatabase(const StalledDatabase &) = delete;
    StalledDatabase &operator=(const StalledDatabase &) = delete;

    // From now on the calls `which` picks wait; every call when none is given.
    void stall(std::function<bool(const QByteArray &path, Call call)> which = {})
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->stalled = true;
        m_state->which = std::move(which);
    }
    // The server answers again: the calls waiting return, later ones pass.
    void release()
    {
        {
            const std::lock_guard lock(m_state->mutex);
            m_state->stalled = false;
        }
        m_state->released.notify_all();
    }
    // The calls that met the stall.
    int held() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->held;
    }
    // The calls under the folder, in the order they were made; `held` marks those that met
    // the stall.
    struct Made {
        QByteArray path;
        Call call;
        bool held = false;
    };
    QList<Made> calls() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->calls;
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable released;
        bool stalled = false;
        std::function<bool(const QByteArray &, Call)> which;
        int held = 0;
        QList<Made> calls;

        void meet(const QByteArray &path, Call call)
        {
            std::unique_lock lock(mutex);
            const bool holds = stalled && (!which || which(path, call));
            calls << Made{path, call, holds};
            if (!holds)
                return;
            ++held;
            released.wait_for(lock, std::chrono::seconds(30), [this] { return !stalled; });
        }
    };
    std::shared_ptr<State> m_state;
};
