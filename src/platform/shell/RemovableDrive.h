#pragma once

#include <QByteArray>
#include <QString>

// What the removable rule asks of the mounts: the file system a path lies on and its device,
// and whether a whole disk says it is removable. Tests give their own table.
class MountTable {
public:
    struct Mount {
        QByteArray fileSystemType; // "ext4", "nfs4", "fuse.sshfs", ...
        QByteArray device;         // "/dev/sdb1", "server:/export", ...
    };
    virtual ~MountTable() = default;
    virtual Mount mountOf(const QString &path) const = 0;
    // The removable flag of the disk that holds `device` (a partition's disk).
    virtual bool diskIsRemovable(const QByteArray &device) const = 0;

    // The machine's mounts (QStorageInfo) and /sys/block.
    static const MountTable &system();
};

// True when a path lies on a removable, network or optical medium, or has no root: a move
// from there becomes a copy, so the source stays where it is.
bool IsRemovableDrive(const QString &path, const MountTable &mounts = MountTable::system());
