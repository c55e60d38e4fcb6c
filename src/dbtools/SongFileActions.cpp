/*
 * Hands the trash and backup moves to the shell and backup helpers, and compares two files either
 * by their bytes or by device and inode.
 */
#include "dbtools/SongFileActions.h"

#include "core/ZelFunct.h"
#include "library/SongBackups.h"

#include <QFile>

#include <sys/stat.h>

long ShellSongFileActions::moveToTrash(const QString &path)
{
    return DeleteFileToBin(path, false, true);
}

long ShellSongFileActions::moveToBackup(const QString &path)
{
    return MoveSongToBackup(path, true);
}

bool ShellSongFileActions::restoreFromBackup(const QString &path)
{
    return RestoreSongFromBackup(path, true);
}

bool ShellSongFileActions::sameContent(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    // Different sizes settle it before anything is read.
    if (fa.size() != fb.size())
        return false;
    constexpr qint64 Chunk = 64 * 1024;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(Chunk);
        // Reads go 64 KiB at a time; a short or failed read ends in false.
        if (ca.isEmpty() || ca != fb.read(Chunk))
            return false;
    }
    // Two empty files come out equal, because the loop never runs.
    return fb.atEnd();
}

bool ShellSongFileActions::sameFile(const QString &a, const QString &b)
{
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // stat follows links, so a link and its target count as one file; a path stat cannot look at
    // gives false.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
