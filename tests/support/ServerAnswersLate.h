#pragma once

#include "PulseAudioServer.h"

#include <chrono>
#include <thread>

#include <signal.h>

// The sound server stopped for `ms` from now, as one that wakes a suspended card answers a new
// stream: whatever the program asks of it meanwhile waits. Made before the program asks for its
// stream: a sink stopped while a stream plays renders the stopped time at once when it goes on,
// faster than real time, and the recording would no longer count it.
class ServerAnswersLate {
public:
    ServerAnswersLate(const PulseAudioServer &server, int ms) : m_pid(pid_t(server.processId()))
    {
        ::kill(m_pid, SIGSTOP);
        m_waker = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ::kill(m_pid, SIGCONT);
        });
    }
    ~ServerAnswersLate() { m_waker.join(); }
    ServerAnswersLate(const ServerAnswersLate &) = delete;
    ServerAnswersLate &operator=(const ServerAnswersLate &) = delete;

private:
    pid_t m_pid;
    std::thread m_waker;
};
