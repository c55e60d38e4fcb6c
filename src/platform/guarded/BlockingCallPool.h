#pragma once

#include <chrono>
#include <functional>
#include <future>

// Long-lived threads for calls that may block in the kernel for minutes (a read on a stalled
// network folder), so that the caller can give up on one after a time limit. A thread is
// started only when none is free: a walk over song files reuses one thread, and a call that
// never returns keeps its thread to itself while later calls run on another. A thread left
// idle for a minute ends.
class BlockingCallPool {
public:
    static BlockingCallPool &instance();

    // Runs `call` on a pool thread and waits at most `limit`. False when it had not finished
    // by then: it goes on alone, and must keep what it writes alive itself. False at once, the
    // call never run, when no thread can be started.
    bool run(std::function<void()> call, std::chrono::milliseconds limit);

    // Starts `call` on a pool thread and returns at once; the future is ready once the call
    // has run. When no thread can be started (the system refuses one) the future is not valid
    // and nothing of the call is kept: the caller answers as for a call that failed.
    std::future<void> start(std::function<void()> call);

    // A file read: run here at once while no mounted file system can stall (handing it to a
    // thread costs more than a small file's read), else as run().
    bool runFileRead(std::function<void()> read, std::chrono::milliseconds limit);

    // Threads now in the pool, busy or free.
    int threadCount() const;

private:
    BlockingCallPool() = default;
    struct State;
    static State &state();
};
