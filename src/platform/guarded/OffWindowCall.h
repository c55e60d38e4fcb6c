#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Work on files that may stall, run away from the window: while a file system that can stall is
// mounted it runs on a thread of the blocking-call pool and what it hands back runs later on the
// window's thread; with local disks only both run at once, before start() returns. The work
// makes its own looks through the guard (GuardedLook), so a server that stops answering costs
// it one read time limit and is then unanswered to every look until it answers.
//
// One call at a time: a new start() or cancel() drops what the one before would hand back, and
// so does the object's end. The work itself owns what it writes: a call whose answer is dropped
// finishes later into nothing.
class OffWindowCall {
public:
    // Runs away from the window; returns what runs on the window's thread after it.
    using Work = std::function<std::function<void()>()>;

    OffWindowCall();
    ~OffWindowCall();
    OffWindowCall(const OffWindowCall &) = delete;
    OffWindowCall &operator=(const OffWindowCall &) = delete;

    // False, nothing run, when the system refuses the call a thread.
    bool start(Work work);
    void cancel();
    // True from start() until the answer has run or was dropped.
    bool busy() const { return m_busy; }

private:
    struct Mailbox;
    void deliver(quint64 call, const std::function<void()> &answer);

    QObject m_context; // receives the answers on the window's thread; dropped with the object
    std::shared_ptr<Mailbox> m_mailbox;
    bool m_busy = false;
};
