#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

// Unpacks a ZIP archive into a folder, safely: no entry lands outside the folder, an existing
// file is never replaced, links, devices and encrypted entries are skipped, and the sizes an
// archive may claim are bounded. A file is written under a temporary name and renamed into
// place once its data is whole and its checksum right, so nothing half-written is left.
// Thread-agnostic: the libzip objects live and die inside extract().
class ZipExtractor {
public:
    struct Limits {
        qint64 entries = 10000;
        qint64 entryBytes = qint64(1) << 30;   // 1 GiB
        qint64 archiveBytes = qint64(4) << 30; // 4 GiB, all entries together
    };

    // An entry that was not extracted, and why.
    struct Problem {
        enum Kind {
            Outside,   // its name is absolute, has a drive letter or ".." or leads outside
            Link,      // a symbolic link
            Device,    // a device, pipe or socket
            Encrypted, // needs a password
            Exists,    // a file of that name is there and was kept
            Failed     // reading or writing failed; `reason` says how
        };
        Kind kind;
        QString name;
        QString reason;
    };

    struct Result {
        QString archiveError; // the archive could not be read, or breaks a limit: nothing done
        QList<Problem> problems;
        int extracted = 0;
        bool cancelled = false;
    };

    // Called after every entry with the number done and the archive's entry count.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    ZipExtractor() = default;
    explicit ZipExtractor(Limits limits) : m_limits(limits) {}

    // `cancel` is read between entries: once set, the remaining entries are left alone.
    Result extract(const QString &archive, const QString &folder,
                   const std::atomic<bool> *cancel = nullptr, const Progress &progress = {}) const;

    // The entry's path below the folder ("\" read as "/"), or "" when the name must be
    // refused.
    static QString safeRelativePath(const QString &name);

private:
    Limits m_limits;
};
