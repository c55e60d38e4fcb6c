/*
 * Turns a thread start the system refuses into false instead of an exception; a test flag refuses
 * each start before one is tried.
 */
#include "platform/guarded/ThreadStart.h"

#include <atomic>
#include <system_error>
#include <utility>

namespace {
std::atomic<bool> refusing{false};
} // namespace

bool startThread(std::thread &thread, std::function<void()> body)
{
    if (refusing)
        return false;
    try {
        thread = std::thread(std::move(body));
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

bool startDetachedThread(std::function<void()> body)
{
    std::thread thread;
    if (!startThread(thread, std::move(body)))
        return false;
    thread.detach();
    return true;
}

void setThreadStartsRefused(bool refused)
{
    refusing = refused;
}
