#include "platform/guarded/GuardedCall.h"

#include "platform/guarded/LocalLinks.h"
#include "platform/guarded/PendingCall.h"
#include "platform/guarded/ReadTimeLimit.h"
#include "platform/guarded/StallFreeMounts.h"
#include "platform/guarded/UnansweredCalls.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

std::chrono::milliseconds readLimit()
{
    return std::chrono::milliseconds(guardedReadTimeLimit());
}

// Waits for `call` as the calling thread may: the window at most its patience, others until
// the read time limit since the call started. A call still out is kept as its path's call.
GuardedCall::Outcome waitFor(const std::shared_ptr<PendingCall> &call, bool window)
{
    const PendingCall::TimePoint limitEnd = call->since() + readLimit();
    const PendingCall::TimePoint deadline =
        window ? std::min(limitEnd, call->since() + GuardedCall::WindowPatience) : limitEnd;
    if (call->waitUntil(deadline))
        return GuardedCall::Outcome::Answered;
    UnansweredCalls::keep(call, !window);
    return std::chrono::steady_clock::now() >= limitEnd ? GuardedCall::Outcome::Unanswered
                                                        : GuardedCall::Outcome::NotYet;
}

} // namespace

bool GuardedCall::mayStall(const QByteArray &path)
{
    return !StallFreeMounts::all() &&
           !StallFreeMounts::stallingDeviceOf(followLocalLinks(path)).isEmpty();
}

bool GuardedCall::onWindowThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

GuardedCall::Outcome GuardedCall::run(const QByteArray &path, std::function<void()> work)
{
    if (StallFreeMounts::all()) {
        work();
        return Outcome::Answered;
    }
    if (UnansweredCalls::unanswered(path))
        return Outcome::Unanswered;
    const bool window = onWindowThread();
    if (window) {
        if (UnansweredCalls::outstanding(path))
            return Outcome::NotYet;
    } else {
        for (const std::shared_ptr<PendingCall> &earlier : UnansweredCalls::allAt(path)) {
            if (!earlier->waitUntil(earlier->since() + readLimit()))
                return Outcome::Unanswered;
        }
    }
    const std::shared_ptr<PendingCall> call = PendingCall::start(path, std::move(work));
    if (!call)
        return Outcome::NoThread;
    return waitFor(call, window);
}

void GuardedCall::runInTurn(const QByteArray &path, std::function<void()> work)
{
    std::vector<std::shared_ptr<PendingCall>> earlier = UnansweredCalls::allAt(path);
    if (earlier.empty() && StallFreeMounts::all()) {
        work();
        return;
    }
    const bool window = onWindowThread();
    // Behind another call, or where the server is known to be slow, it is not waited for.
    const bool behind = !earlier.empty() || UnansweredCalls::unanswered(path) ||
                        (window && UnansweredCalls::outstanding(path));
    auto job = std::make_shared<std::function<void()>>(std::move(work));
    const std::shared_ptr<PendingCall> call =
        PendingCall::start(path, [earlier = std::move(earlier), job] {
            for (const std::shared_ptr<PendingCall> &before : earlier)
                before->wait();
            (*job)();
        });
    if (!call) {
        // No thread to make it on: made here when nothing says its server is slow; else it is
        // left unmade (a file left open) rather than hold this thread for as long as the server.
        if (!behind)
            (*job)();
        return;
    }
    if (behind)
        UnansweredCalls::keep(call, false);
    else
        waitFor(call, window);
}
