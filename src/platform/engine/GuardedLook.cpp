#include "platform/engine/GuardedLook.h"

#include "platform/engine/BlockingCallPool.h"
#include "platform/engine/MidiFileApi.h"
#include "platform/engine/MountInfo.h"
#include "platform/engine/StallFreeMounts.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// The looks given up on that have not returned, by a number of their own, each with the folder
// it shuns.
struct Unanswered {
    std::mutex mutex;
    std::map<quint64, QByteArray> paths;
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

// What a look given up at `path` shuns: the whole mount of a server's file system, whose
// every path would wait on the same server; elsewhere (a slow local disk) the path alone.
QByteArray shunnedBy(const QByteArray &path)
{
    const QByteArray mount = StallFreeMounts::stallingMountOf(path);
    return mount.isEmpty() ? withoutTrailingSlash(path) : mount;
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
                looks.paths.erase(record->number);
        },
        limit);
    if (!answered) {
        const QByteArray shunned = shunnedBy(path);
        Unanswered &looks = unansweredLooks();
        const std::lock_guard lock(looks.mutex);
        if (!record->returned) {
            record->number = ++looks.lastNumber;
            looks.paths.emplace(record->number, shunned);
        }
    }
    return answered;
}

bool GuardedLook::run(const QByteArray &path, std::function<void()> look)
{
    return run(path, std::move(look), std::chrono::milliseconds(midiFileReadTimeLimit()));
}

bool GuardedLook::unanswered(const QByteArray &path)
{
    const QByteArray asked = withoutTrailingSlash(path);
    Unanswered &looks = unansweredLooks();
    const std::lock_guard lock(looks.mutex);
    for (const auto &[number, folder] : looks.paths) {
        if (folderHolds(folder, asked))
            return true;
    }
    return false;
}

LookBudget::LookBudget()
    : m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(midiFileReadTimeLimit()))
{
}

bool LookBudget::run(const QByteArray &path, std::function<void()> look)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
    return GuardedLook::run(path, std::move(look), left);
}
