#pragma once

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// One call on a file system that may stall (a look, an open, a read), run on a thread of the
// blocking-call pool while its caller waits for the answer until a deadline or until told to
// stop waiting. The work owns what it writes: a call no one waits for any more finishes later
// into its own memory, and leaves the registry of unanswered calls when it does.
class PendingCall {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Starts `work` for the file at `path`; null when no thread can be started for it.
    static std::shared_ptr<PendingCall> start(const QByteArray &path, std::function<void()> work);

    const QByteArray &path() const { return m_path; }
    // When the call started: every wait for it counts from here, whoever waits.
    TimePoint since() const { return m_since; }
    bool answered() const;
    // Waits until the call answers (true), `deadline` passes or `*stop` is set (false).
    bool waitUntil(TimePoint deadline, const std::atomic<bool> *stop = nullptr);
    // Waits until the call answers, however long that takes: only away from the window.
    void wait();
    // Has the waiters look at their stop flags again.
    void wake();

    PendingCall(QByteArray path, TimePoint since);

private:
    void answer();

    const QByteArray m_path;
    const TimePoint m_since;
    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_done = false;
};
