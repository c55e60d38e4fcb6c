#pragma once

#include <QByteArray>

#include <chrono>
#include <functional>

// A look at the file system with the guard of a song's read: while a file system that can
// stall is mounted it runs on a thread of the blocking-call pool and is given up after its
// limit; with local disks only it runs here at once. A look given up leaves its place
// unanswered until it returns (UnansweredCalls), and a later look there, or a media read, is
// given up at once.
class GuardedLook {
public:
    enum class Outcome {
        Answered,
        GivenUp,  // past the limit, or not made at all
        NoThread, // not made: the system refused a thread for it
    };
    // Runs `look` at `path` and waits at most `limit`. No look is made at an unanswered path,
    // nor, while a file system can stall, with no time left.
    static Outcome attempt(const QByteArray &path, std::function<void()> look,
                           std::chrono::milliseconds limit);
    // As attempt(); false when the look was not answered, for whatever reason.
    static bool run(const QByteArray &path, std::function<void()> look,
                    std::chrono::milliseconds limit);
    // As above, with the song reader's time limit.
    static bool run(const QByteArray &path, std::function<void()> look);

    // True while `path` lies on a server's file system where a look or a read was given up and
    // has not returned (on a local disk: at or below the path of such a call).
    static bool unanswered(const QByteArray &path);
    // True when a look at `path` would be made, and on a server's file system, so that it may
    // hold its caller up to its limit.
    static bool mayWaitOnAServer(const QByteArray &path);
};

// Looks that share one read time limit: together they hold the caller no longer than one look
// would. A look that finds no time left is not made.
class LookBudget {
public:
    LookBudget();
    bool run(const QByteArray &path, std::function<void()> look);

private:
    std::chrono::steady_clock::time_point m_end;
};
