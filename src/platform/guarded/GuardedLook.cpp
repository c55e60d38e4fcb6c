/*
 * Runs looks at the file system under a time limit, on a pool thread only while some mounted file
 * system can stall. attempt() does the work: both run() forms reduce its outcome to true or false,
 * one of them with the read time limit, and LookBudget hands each look whatever is left of one
 * shared limit. A look past its limit is kept in UnansweredCalls as given up, so later looks at
 * its place give up at once until it returns.
 */
#include "platform/guarded/GuardedLook.h"

#include "platform/guarded/PendingCall.h"
#include "platform/guarded/ReadTimeLimit.h"
#include "platform/guarded/StallFreeMounts.h"
#include "platform/guarded/UnansweredCalls.h"

#include <memory>

GuardedLook::Outcome GuardedLook::attempt(const QByteArray &path, std::function<void()> look,
                                          std::chrono::milliseconds limit)
{
    if (StallFreeMounts::all()) {
        look();
        return Outcome::Answered;
    }
    // A limit of zero or less is what a spent LookBudget passes; no thread is started for it.
    if (limit.count() <= 0 || unanswered(path))
        return Outcome::GivenUp;
    const std::shared_ptr<PendingCall> call = PendingCall::start(path, std::move(look));
    if (!call)
        return Outcome::NoThread;
    // The deadline counts from the call's own start, so time spent starting the pool thread counts
    // against the limit.
    if (call->waitUntil(call->since() + limit))
        return Outcome::Answered;
    // Kept as given up, which makes unanswered() true for this place until the look returns and
    // leaves the registry.
    UnansweredCalls::keep(call, true);
    return Outcome::GivenUp;
}

bool GuardedLook::run(const QByteArray &path, std::function<void()> look,
                      std::chrono::milliseconds limit)
{
    return attempt(path, std::move(look), limit) == Outcome::Answered;
}

bool GuardedLook::run(const QByteArray &path, std::function<void()> look)
{
    return run(path, std::move(look), std::chrono::milliseconds(guardedReadTimeLimit()));
}

bool GuardedLook::unanswered(const QByteArray &path)
{
    return UnansweredCalls::unanswered(path);
}

bool GuardedLook::mayWaitOnAServer(const QByteArray &path)
{
    return !StallFreeMounts::all() && UnansweredCalls::onAnsweringServer(path);
}

LookBudget::LookBudget()
    : m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(guardedReadTimeLimit()))
{
}

bool LookBudget::run(const QByteArray &path, std::function<void()> look)
{
    // Rounded up, so 0.3 ms left becomes 1 ms and the look is still made; once past the end, the
    // time left is zero or less and attempt() gives up without a look.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
    return GuardedLook::run(path, std::move(look), left);
}
