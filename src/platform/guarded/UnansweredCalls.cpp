#include "platform/guarded/UnansweredCalls.h"

#include "platform/guarded/LocalLinks.h"
#include "platform/guarded/MountInfo.h"
#include "platform/guarded/PendingCall.h"
#include "platform/guarded/ReadTimeLimit.h"
#include "platform/guarded/StallFreeMounts.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Where a path lies: on a server's file system, its device (the same by every mount point of
// the share); elsewhere, where its local links lead.
struct Place {
    QByteArray device; // empty on a local disk
    QByteArray road;

    // True when a call given up at this place leaves `other` unanswered: on a server's file
    // system every path of it would wait on the same server; on a slow local disk the path
    // itself and the paths below it.
    bool holds(const Place &other) const
    {
        return device.isEmpty() ? folderHolds(road, other.road) : device == other.device;
    }
};

QByteArray withoutTrailingSlash(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// A symbolic link on a local disk that leads onto a share leads to the share's device. Following
// the links reads the local folders the path passes: never under the registry's lock.
Place placeOf(const QByteArray &path)
{
    const QByteArray road = withoutTrailingSlash(followLocalLinks(path));
    return {StallFreeMounts::stallingDeviceOf(road), road};
}

struct Kept {
    std::shared_ptr<PendingCall> call;
    Place place;
    bool givenUp = false;

    // A call no one gave up on is given up all the same once the limit has passed since it
    // started: its place does not wait for a caller to come back to it.
    bool isGivenUp(PendingCall::TimePoint now) const
    {
        return givenUp || now - call->since() >= std::chrono::milliseconds(guardedReadTimeLimit());
    }
};

struct Registry {
    std::mutex mutex;
    std::vector<Kept> calls;

    bool anyGivenUp() const
    {
        const auto now = std::chrono::steady_clock::now();
        return std::any_of(calls.begin(), calls.end(),
                           [now](const Kept &k) { return k.isGivenUp(now); });
    }
    bool unansweredAt(const Place &asked) const
    {
        const auto now = std::chrono::steady_clock::now();
        return std::any_of(calls.begin(), calls.end(), [&asked, now](const Kept &k) {
            return k.isGivenUp(now) && k.place.holds(asked);
        });
    }
    bool outstandingAt(const Place &asked) const
    {
        return std::any_of(calls.begin(), calls.end(),
                           [&asked](const Kept &k) { return k.place.holds(asked); });
    }
};

// Never destroyed: a call still blocked at exit must find it alive.
Registry &registry()
{
    static auto *calls = new Registry;
    return *calls;
}

} // namespace

void UnansweredCalls::keep(const std::shared_ptr<PendingCall> &call, bool givenUp)
{
    Place place = placeOf(call->path());
    Registry &r = registry();
    const std::lock_guard lock(r.mutex);
    // An answer forgets its call under this lock, after it has marked the call answered.
    if (call->answered())
        return;
    const auto kept = std::find_if(r.calls.begin(), r.calls.end(),
                                   [&call](const Kept &k) { return k.call == call; });
    if (kept != r.calls.end())
        kept->givenUp = kept->givenUp || givenUp;
    else
        r.calls.push_back({call, std::move(place), givenUp});
}

std::shared_ptr<PendingCall> UnansweredCalls::at(const QByteArray &path)
{
    Registry &r = registry();
    const std::lock_guard lock(r.mutex);
    const auto kept = std::find_if(r.calls.begin(), r.calls.end(),
                                   [&path](const Kept &k) { return k.call->path() == path; });
    return kept == r.calls.end() ? nullptr : kept->call;
}

std::vector<std::shared_ptr<PendingCall>> UnansweredCalls::allAt(const QByteArray &path)
{
    Registry &r = registry();
    const std::lock_guard lock(r.mutex);
    std::vector<std::shared_ptr<PendingCall>> found;
    for (const Kept &k : r.calls) {
        if (k.call->path() == path)
            found.push_back(k.call);
    }
    return found;
}

bool UnansweredCalls::unanswered(const QByteArray &path)
{
    Registry &r = registry();
    {
        const std::lock_guard lock(r.mutex);
        if (!r.anyGivenUp())
            return false;
    }
    const Place asked = placeOf(path);
    const std::lock_guard lock(r.mutex);
    return r.unansweredAt(asked);
}

bool UnansweredCalls::outstanding(const QByteArray &path)
{
    Registry &r = registry();
    {
        const std::lock_guard lock(r.mutex);
        if (r.calls.empty())
            return false;
    }
    const Place asked = placeOf(path);
    const std::lock_guard lock(r.mutex);
    return r.outstandingAt(asked);
}

bool UnansweredCalls::onAnsweringServer(const QByteArray &path)
{
    const Place asked = placeOf(path);
    if (asked.device.isEmpty())
        return false;
    Registry &r = registry();
    const std::lock_guard lock(r.mutex);
    return !r.unansweredAt(asked);
}

void UnansweredCalls::forget(const PendingCall &call)
{
    Registry &r = registry();
    const std::lock_guard lock(r.mutex);
    r.calls.erase(std::remove_if(r.calls.begin(), r.calls.end(),
                                 [&call](const Kept &k) { return k.call.get() == &call; }),
                  r.calls.end());
}
