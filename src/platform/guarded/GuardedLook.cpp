#include "platform/guarded/GuardedLook.h"

#include "platform/guarded/BlockingCallPool.h"
#include "platform/guarded/LocalLinks.h"
#include "platform/guarded/MountInfo.h"
#include "platform/guarded/ReadTimeLimit.h"
#include "platform/guarded/StallFreeMounts.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Where a path lies: on a server's file system, its device (the same by every mount point of
// the share); elsewhere, where its local links lead.
struct Place {
    QByteArray device; // empty on a local disk
    QByteArray road;

    // True when a look given up at this place leaves `other` unanswered: on a server's file
    // system every path of it would wait on the same server; on a slow local disk the path
    // itself and the paths below it.
    bool holds(const Place &other) const
    {
        return device.isEmpty() ? folderHolds(road, other.road) : device == other.device;
    }
};

// The looks given up on that have not returned, by a number of their own, each with the place
// it shuns.
struct Unanswered {
    std::mutex mutex;
    std::map<quint64, Place> places;
    quint64 lastNumber = 0;
};

// Never destroyed: a look still blocked at exit must find it alive.
Unanswered &unansweredLooks()
{
    static auto *looks = new Unanswered;
    return *looks;
}

// A look's own record: whether it returned, and the number it is kept under once given up.
struct Look {
    bool returned = false;
    quint64 number = 0;
};

QByteArray withoutTrailingSlash(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// A symbolic link on a local disk that leads onto a share leads to the share's device.
Place placeOf(const QByteArray &path)
{
    const QByteArray road = withoutTrailingSlash(followLocalLinks(path));
    return {StallFreeMounts::stallingDeviceOf(road), road};
}

bool unansweredAt(const Place &asked)
{
    Unanswered &looks = unansweredLooks();
    const std::lock_guard lock(looks.mutex);
    return std::any_of(looks.places.begin(), looks.places.end(),
                       [&asked](const auto &entry) { return entry.second.holds(asked); });
}

} // namespace

bool GuardedLook::run(const QByteArray &path, std::function<void()> look,
                      std::chrono::milliseconds limit)
{
    if (StallFreeMounts::all()) {
        look();
        return true;
    }
    if (limit.count() <= 0 || unanswered(path))
        return false;
    auto record = std::make_shared<Look>();
    const bool answered = BlockingCallPool::instance().run(
        [record, look = std::move(look)] {
            look();
            Unanswered &looks = unansweredLooks();
            const std::lock_guard lock(looks.mutex);
            record->returned = true;
            if (record->number != 0)
                looks.places.erase(record->number);
        },
        limit);
    if (!answered) {
        Place shunned = placeOf(path);
        Unanswered &looks = unansweredLooks();
        const std::lock_guard lock(looks.mutex);
        if (!record->returned) {
            record->number = ++looks.lastNumber;
            looks.places.emplace(record->number, std::move(shunned));
        }
    }
    return answered;
}

bool GuardedLook::run(const QByteArray &path, std::function<void()> look)
{
    return run(path, std::move(look), std::chrono::milliseconds(guardedReadTimeLimit()));
}

bool GuardedLook::unanswered(const QByteArray &path)
{
    Unanswered &looks = unansweredLooks();
    {
        const std::lock_guard lock(looks.mutex);
        if (looks.places.empty())
            return false;
    }
    // Following the path's links reads the local folders it passes: not under the lock.
    return unansweredAt(placeOf(path));
}

bool GuardedLook::mayWaitOnAServer(const QByteArray &path)
{
    if (StallFreeMounts::all())
        return false;
    const Place place = placeOf(path);
    return !place.device.isEmpty() && !unansweredAt(place);
}

LookBudget::LookBudget()
    : m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(guardedReadTimeLimit()))
{
}

bool LookBudget::run(const QByteArray &path, std::function<void()> look)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
    return GuardedLook::run(path, std::move(look), left);
}
