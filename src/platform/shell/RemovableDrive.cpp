/*
 * Decides whether a path lies on a removable, network or optical medium, so that a move from it is
 * done as a copy. SystemMountTable answers from QStorageInfo and sysfs, and IsRemovableDrive asks
 * whichever MountTable it is given.
 */
#include "platform/shell/RemovableDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

class SystemMountTable : public MountTable {
public:
    Mount mountOf(const QString &path) const override
    {
        const QStorageInfo storage(path);
        return {storage.fileSystemType(), storage.device()};
    }

    bool diskIsRemovable(const QByteArray &device) const override
    {
        // Network shares such as "server:/export" have no disk here.
        if (!device.startsWith("/dev/"))
            return false;
        // A partition's sysfs entry has a "partition" file; its disk is the folder above it.
        const QString name = QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath().mid(5);
        QString block = QFileInfo("/sys/class/block/" + name).canonicalFilePath();
        if (block.isEmpty())
            return false;
        if (QFileInfo::exists(block + "/partition"))
            block = QFileInfo(block).path();
        QFile flag(block + "/removable");
        return flag.open(QIODevice::ReadOnly) && flag.read(1) == "1";
    }
};

bool isNetworkOrOptical(const QByteArray &type)
{
    static const char *const types[] = {
        "nfs",  "nfs4",       "cifs",           "smb3",    "smbfs", "9p",
        "afs",  "fuse.sshfs", "sshfs",          "ncpfs",   "davfs", "fuse.davfs2",
        "ceph", "glusterfs",  "fuse.glusterfs", "iso9660", "udf"};
    for (const char *t : types) {
        // The type must match one entry exactly, so "fuse.sshfs" and "sshfs" are both listed.
        if (type == t)
            return true;
    }
    return false;
}

} // namespace

const MountTable &MountTable::system()
{
    // One table is built on first use and shared for the rest of the program.
    static const SystemMountTable table;
    return table;
}

bool IsRemovableDrive(const QString &path, const MountTable &mounts)
{
    // A path without a leading slash counts as removable, so a move of it is done as a copy.
    if (!path.startsWith(QLatin1Char('/')))
        return true;
    const MountTable::Mount mount = mounts.mountOf(path);
    return isNetworkOrOptical(mount.fileSystemType) || mounts.diskIsRemovable(mount.device);
}
