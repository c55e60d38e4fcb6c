/*
 * Keeps the guarded-call time limit in one atomic that any thread reads or sets.
 */
#include "platform/guarded/ReadTimeLimit.h"

#include <atomic>

namespace {
std::atomic<int> readTimeLimitMs{10000};
} // namespace

void setGuardedReadTimeLimit(int ms)
{
    readTimeLimitMs = ms;
}

int guardedReadTimeLimit()
{
    return readTimeLimitMs.load();
}
