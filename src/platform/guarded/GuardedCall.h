#pragma once

#include <QByteArray>

#include <chrono>
#include <functional>

// One call on a file that may stall, for a caller that cannot be told to stop in the middle of
// it (SQLite's file calls): while a file system that can stall is mounted it runs on a thread of
// the blocking-call pool, with local disks only here at once.
//
// The window's thread waits for it at most the window's patience: past it the caller hears
// NotYet while the call goes on, kept in the registry of unanswered calls as its path's call.
// Other threads wait the read time limit. A call never starts while a call kept at its path is
// under way: on the window's thread it answers NotYet at once while any call kept where its path
// lies is under way (the window does not wait on a server it knows to be slow); elsewhere it
// waits for the one at its path until the limit since that one started. A kept call that has
// gone unanswered for the read time limit since it started leaves its place unanswered, and
// every call there answers Unanswered at once until it returns.
class GuardedCall {
public:
    enum class Outcome {
        Answered,
        NotYet,     // not answered within the caller's wait; it goes on
        Unanswered, // its place did not answer within the read time limit
        NoThread,   // not made: the system refused a thread for it
    };

    // How long the window's thread waits for a call: a window that does not answer for a
    // quarter of a second looks stuck.
    static constexpr std::chrono::milliseconds WindowPatience{200};

    // Runs `work` at `path`. `work` must keep what it writes alive itself: a call not waited
    // for finishes later into its own memory.
    static Outcome run(const QByteArray &path, std::function<void()> work);
    // Runs `work` at `path` once every call kept there has answered, waiting for it as run()
    // does but without a caller to answer: for a call that must be made whatever happens (the
    // close of a file). It is its path's call until it has run.
    static void runInTurn(const QByteArray &path, std::function<void()> work);

    // True when `path`, the symbolic links along it on local disks followed, lies on a file
    // system that can stall: a call there may have to be guarded.
    static bool mayStall(const QByteArray &path);

    // True on the thread that runs the windows.
    static bool onWindowThread();
};
