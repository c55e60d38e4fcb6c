#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The mounted volumes the folder tree shows below the computer: the root file system, the
// mounts of users' and removable media, and every network, optical or removable mount. Pseudo
// and system file systems are left out.

struct VolumeMount {
    QString rootPath;          // "/media/u/STICK"
    QString label;             // the file system's label, may be empty
    QByteArray fileSystemType; // "ext4", "cifs", "iso9660", ...
    bool removable = false;    // the disk says it is removable
};

struct VolumeNode {
    QString key;   // the mount point
    QString text;  // "My Stick (/media/u/STICK)"
    QString image; // "hard", "net", "cdrom" or "floppy"
};

// The nodes of `mounts`, in their order; a mount point met twice is shown once.
QList<VolumeNode> VolumeNodes(const QList<VolumeMount> &mounts);

// The machine's mounts in mount-table order.
QList<VolumeMount> SystemMounts();

// Where the tree takes its mounts from; tests replace it.
using MountSource = std::function<QList<VolumeMount>()>;
