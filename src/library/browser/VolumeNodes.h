#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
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

// The machine's mounts in mount-table order, with their labels. It asks every file system
// (statfs): one on a stalled server can hold it for minutes.
QList<VolumeMount> SystemMounts();

// The mounts a mount table in the kernel's mountinfo format lists, without labels: read
// without asking any file system.
QList<VolumeMount> TableMounts(const QByteArray &mountinfo);

// Where the tree takes its mounts from; tests replace it.
using MountSource = std::function<QList<VolumeMount>()>;

// The mounts of `source`, listed off the window thread while a file system that can stall is
// mounted. Past `limit` the mounts of the mount table stand in (StallFreeMounts::tableText), and
// the listing is left to finish alone; until it has, later calls take the mount table's at once
// without asking `source`.
QList<VolumeMount> MountsWithin(const MountSource &source, std::chrono::milliseconds limit);
