/*
 * Turns a list of mounts into the folder tree's volume nodes, and obtains that list either by
 * asking every file system or, when that may stall, from the kernel's mount table text.
 * VolumeNodes filters and labels each VolumeMount by its file-system type and path. SystemMounts
 * and TableMounts produce VolumeMounts. MountsWithin runs a MountSource on BlockingCallPool under
 * a time limit and falls back to TableMounts. The only state kept across calls is MountsWithin's
 * count of listings still out.
 */
#include "library/browser/VolumeNodes.h"

#include "library/browser/DirTree.h"
#include "platform/guarded/BlockingCallPool.h"
#include "platform/guarded/MountInfo.h"
#include "platform/guarded/StallFreeMounts.h"
#include "platform/shell/RemovableDrive.h"

#include <QFile>
#include <QSet>
#include <QStorageInfo>

#include <atomic>
#include <memory>

namespace {

// Exact matches against mount-table type names, with FUSE types carrying their "fuse." prefix; any
// type not listed here counts as local.
bool isNetwork(const QByteArray &type)
{
    static const QSet<QByteArray> network = {
        "nfs", "nfs4",  "cifs",       "smb3",        "smbfs",       "ncpfs",     "afs",
        "9p",  "davfs", "fuse.sshfs", "fuse.davfs2", "fuse.rclone", "glusterfs", "ceph"};
    return network.contains(type);
}

bool isOptical(const QByteArray &type)
{
    return type == "iso9660" || type == "udf";
}

// Mounts of these types never become nodes, whatever their path or removable flag.
bool isPseudo(const QByteArray &type)
{
    static const QSet<QByteArray> pseudo = {
        "proc",        "sysfs",   "tmpfs",     "devtmpfs",   "overlay",
        "squashfs",    "cgroup",  "cgroup2",   "devpts",     "securityfs",
        "debugfs",     "tracefs", "configfs",  "fusectl",    "mqueue",
        "hugetlbfs",   "pstore",  "bpf",       "autofs",     "binfmt_misc",
        "efivarfs",    "ramfs",   "nsfs",      "rpc_pipefs", "fuse.gvfsd-fuse",
        "fuse.portal", "nfsd",    "selinuxfs", "rootfs"};
    return pseudo.contains(type);
}

// Matches whole path components only: "/boot" and "/boot/efi" are under "/boot", but "/bootleg" is
// not.
bool under(const QString &path, const char *folder)
{
    const QString base = QString::fromLatin1(folder);
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

bool isSystemPath(const QString &path)
{
    for (const char *folder : {"/boot", "/snap", "/proc", "/sys", "/dev", "/run", "/var/lib"}) {
        // /run/media is carved out of /run, so "/run/media/u/STICK" is not a system path while
        // "/run/lock" is.
        if (under(path, folder) && !under(path, "/run/media"))
            return true;
    }
    return false;
}

bool isUserPath(const QString &path)
{
    for (const char *folder : {"/home", "/media", "/run/media", "/mnt"}) {
        if (under(path, folder))
            return true;
    }
    return false;
}

// The first matching test wins: an iso9660 file system on a removable disk shows as cdrom, and a
// network type is net even when flagged removable.
QString imageOf(const VolumeMount &mount)
{
    if (isNetwork(mount.fileSystemType))
        return QStringLiteral("net");
    if (isOptical(mount.fileSystemType))
        return QStringLiteral("cdrom");
    if (mount.removable)
        return QStringLiteral("floppy");
    return QStringLiteral("hard");
}

} // namespace

QList<VolumeNode> VolumeNodes(const QList<VolumeMount> &mounts)
{
    QList<VolumeNode> nodes;
    QSet<QString> seen;
    for (const VolumeMount &mount : mounts) {
        const QString path = mount.rootPath;
        // A skipped mount is not added to seen, so a mount point first met as a pseudo mount can
        // still be shown by a later entry.
        if (path.isEmpty() || seen.contains(path) || isPseudo(mount.fileSystemType) ||
            isSystemPath(path))
            continue;
        const QString image = imageOf(mount);
        // Plain local disks appear only at "/" or below the user folders: ext4 on "/data" is
        // dropped, cifs on "/data" shows as net, and a removable disk anywhere shows as floppy.
        if (path != QLatin1String("/") && !isUserPath(path) && image == QLatin1String("hard"))
            continue;
        seen.insert(path);
        // The label passes through DirTree::displayName and is followed by the mount point in
        // parentheses.
        nodes.append(
            {path,
             DirTree::displayName(mount.label) + QStringLiteral(" (") + path + QLatin1Char(')'),
             image});
    }
    return nodes;
}

QList<VolumeMount> SystemMounts()
{
    const MountTable &table = MountTable::system();
    QList<VolumeMount> mounts;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // device() names the disk whose removability MountTable decides, and name() supplies the
        // label.
        mounts.append({volume.rootPath(), volume.name(), volume.fileSystemType(),
                       table.diskIsRemovable(volume.device())});
    }
    return mounts;
}

QList<VolumeMount> TableMounts(const QByteArray &mountinfo)
{
    const MountTable &table = MountTable::system();
    QList<VolumeMount> mounts;
    for (const MountInfoEntry &entry : mountInfoEntries(mountinfo)) {
        // Entries lacking a mount point or a type give no mount.
        if (entry.point.isEmpty() || entry.type.isEmpty())
            continue;
        // The mount point's bytes become a path through the local file-name encoding. The label
        // stays empty because no file system is asked.
        mounts.append({QFile::decodeName(entry.point), QString(), entry.type,
                       table.diskIsRemovable(entry.source)});
    }
    return mounts;
}

QList<VolumeMount> MountsWithin(const MountSource &source, std::chrono::milliseconds limit)
{
    // An empty source yields no mounts at all, not the mount table's.
    if (!source)
        return {};
    // Listings started and not yet returned. While one given up on is still out, a new one
    // would only wait on the same server again: the mount table stands in at once.
    static std::atomic<int> listingsOut{0};
    // A new listing starts only when none is out; otherwise the table answers at once.
    if (listingsOut.load() == 0) {
        ++listingsOut;
        // The pool's thread owns the list: a listing given up on finishes later into nothing.
        auto listed = std::make_shared<QList<VolumeMount>>();
        // runFileRead is true when the listing finished within limit. The lambda's copies of
        // listed and source keep both alive after a timed-out call has returned.
        if (BlockingCallPool::instance().runFileRead(
                [listed, source] {
                    *listed = source();
                    // Decremented only when the listing actually ends, so one that timed out keeps
                    // later calls off source until it finishes.
                    --listingsOut;
                },
                limit))
            return *listed;
    }
    // Reached both after a timeout and while an earlier listing is still out.
    return TableMounts(StallFreeMounts::tableText());
}
