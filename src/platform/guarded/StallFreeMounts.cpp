#include "platform/guarded/StallFreeMounts.h"

#include "platform/guarded/MountInfo.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr const char *ProcessMountTable = "/proc/self/mountinfo";
constexpr auto LookEvery = std::chrono::milliseconds(50);

// File systems on a local device or in memory. Anything else (nfs, cifs, fuse of any kind,
// autofs that may mount a server on access, a type not known here) counts as one that may stall.
const QSet<QByteArray> &localTypes()
{
    static const QSet<QByteArray> types = {
        "ext2",     "ext3",    "ext4",        "xfs",     "btrfs",      "f2fs",       "jfs",
        "reiserfs", "nilfs2",  "vfat",        "msdos",   "exfat",      "ntfs3",      "hfsplus",
        "iso9660",  "udf",     "squashfs",    "erofs",   "overlay",    "tmpfs",      "ramfs",
        "devtmpfs", "proc",    "sysfs",       "devpts",  "mqueue",     "hugetlbfs",  "cgroup",
        "cgroup2",  "pstore",  "bpf",         "tracefs", "debugfs",    "securityfs", "configfs",
        "efivarfs", "fusectl", "binfmt_misc", "nsfs",    "rpc_pipefs", "selinuxfs"};
    return types;
}

// The text of the table open at `fd` (a /proc file tells no size: read to the end).
QByteArray readAll(int fd)
{
    QByteArray text;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, qsizetype(n));
    }
    return text;
}

QByteArray tableName(const QString &path)
{
    return QFile::encodeName(path.isEmpty() ? ProcessMountTable : path);
}

struct Table {
    std::mutex mutex;
    QString path;
    int fd = -1; // open on the table; polls readable-with-priority when it changed
    bool known = false;
    bool local = false;
    struct Mount {
        QByteArray device;
        QByteArray point;
        bool mayStall = true;
    };
    QList<Mount> mounts; // in the table's order: a later mount at one point hides the earlier
    std::chrono::steady_clock::time_point lookedAt;

    bool changed()
    {
        if (fd < 0)
            return true;
        // A look at the kernel's flag is a system call, and a walk over songs asks at every
        // file: a mount made within the last moment goes unnoticed for that moment.
        const auto now = std::chrono::steady_clock::now();
        if (now - lookedAt < LookEvery)
            return false;
        lookedAt = now;
        pollfd p{fd, POLLPRI, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR)) != 0;
    }

    void reread()
    {
        if (fd >= 0)
            ::close(fd);
        fd = ::open(tableName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        const QByteArray text = fd >= 0 ? readAll(fd) : QByteArray();
        mounts.clear();
        for (const MountInfoEntry &entry : mountInfoEntries(text))
            mounts.append({entry.device, entry.point, !localTypes().contains(entry.type)});
        // A table that cannot be read proves nothing: every read is guarded.
        local = !mounts.isEmpty() && std::none_of(mounts.begin(), mounts.end(),
                                                  [](const Mount &m) { return m.mayStall; });
        // Only the kernel's own table says when it changed; a stand-in file is read every time.
        if (!path.isEmpty() && fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        known = true;
    }
};

Table &table()
{
    static Table *t = new Table; // never destroyed: reads at exit may still ask
    return *t;
}

} // namespace

bool StallFreeMounts::allLocal(const QByteArray &mountinfo)
{
    const QList<MountInfoEntry> entries = mountInfoEntries(mountinfo);
    return std::all_of(entries.begin(), entries.end(), [](const MountInfoEntry &entry) {
        return localTypes().contains(entry.type);
    });
}

bool StallFreeMounts::all()
{
    Table &t = table();
    const std::lock_guard lock(t.mutex);
    if (!t.known || t.changed())
        t.reread();
    return t.local;
}

QByteArray StallFreeMounts::stallingDeviceOf(const QByteArray &path)
{
    Table &t = table();
    const std::lock_guard lock(t.mutex);
    if (!t.known || t.changed())
        t.reread();
    // The path lies on the deepest mount that holds it.
    const Table::Mount *on = nullptr;
    for (const Table::Mount &mount : std::as_const(t.mounts)) {
        if (folderHolds(mount.point, path) && (!on || mount.point.size() >= on->point.size()))
            on = &mount;
    }
    return on && on->mayStall ? on->device : QByteArray();
}

void StallFreeMounts::setTablePath(const QString &path)
{
    Table &t = table();
    const std::lock_guard lock(t.mutex);
    t.path = path;
    t.known = false;
    if (t.fd >= 0)
        ::close(t.fd);
    t.fd = -1;
}

QByteArray StallFreeMounts::tableText()
{
    QString path;
    {
        Table &t = table();
        const std::lock_guard lock(t.mutex);
        path = t.path;
    }
    const int fd = ::open(tableName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    const QByteArray text = readAll(fd);
    ::close(fd);
    return text;
}
