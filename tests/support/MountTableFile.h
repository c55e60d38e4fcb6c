#pragma once

#include "platform/guarded/StallFreeMounts.h"

#include <QFile>
#include <QHashFunctions>
#include <QTemporaryDir>

// One line of a mount table in the kernel's mountinfo format. A file system mounted at one
// point only has a device ("major:minor") of its own, made from its mount point; a second
// mount of one file system (a bind mount) names the first one's `device`.
inline QByteArray mountLine(const QByteArray &point, const char *type,
                            const QByteArray &device = {})
{
    const QByteArray own = "0:" + QByteArray::number(qHash(point) % 1000000);
    return "36 35 " + (device.isEmpty() ? own : device) + " / " + point +
           " rw,noatime master:1 - " + type + " /dev/x rw\n";
}

// Points the check for file systems that can stall at a table of the test's own for the
// object's life.
class MountTableFile {
public:
    explicit MountTableFile(const QByteArray &text)
    {
        QFile file(m_dir.filePath("mountinfo"));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        StallFreeMounts::setTablePath(file.fileName());
    }
    ~MountTableFile() { StallFreeMounts::setTablePath({}); }

    // A local root and a server's folder: every file read is guarded.
    static QByteArray withNetworkFolder()
    {
        return mountLine("/", "ext4") + mountLine("/mnt/nas", "nfs4");
    }

private:
    QTemporaryDir m_dir;
};
