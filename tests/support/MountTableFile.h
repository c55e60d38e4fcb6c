#pragma once

#include "platform/engine/StallFreeMounts.h"

#include <QFile>
#include <QTemporaryDir>

// One line of a mount table in the kernel's mountinfo format.
inline QByteArray mountLine(const char *point, const char *type)
{
    return QByteArray("36 35 98:0 / ") + point + " rw,noatime master:1 - " + type + " /dev/x rw\n";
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
