#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// Sets the process's umask for one test and gives the old one back on destruction. A mask
// other than the usual 022 tells a file given the mode of a new file from one given 0644.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t m_old;
};

// The permission bits of the file at `path`; 0 when it cannot be read.
inline mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}
