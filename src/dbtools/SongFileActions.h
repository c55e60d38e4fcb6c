#pragma once

#include <QString>

// The file work of the database tools: the trash, the move into and back from the database's
// backup folder, and the two checks made before a file is removed. Tests put a failing one in its
// place.
class SongFileActions {
public:
    virtual ~SongFileActions() = default;

    // 0 on success, else the file operation's error; neither asks the user anything.
    virtual long moveToTrash(const QString &path) = 0;
    virtual long moveToBackup(const QString &path) = 0;
    // Puts the backup copy of a missing song file back; false when there is none or it cannot
    // be put back safely (see RestoreSongFromBackup).
    virtual bool restoreFromBackup(const QString &path) = 0;
    // True when both files can be read and hold exactly the same bytes.
    virtual bool sameContent(const QString &a, const QString &b) = 0;
    // True when both paths reach one file (same device and inode, links followed).
    virtual bool sameFile(const QString &a, const QString &b) = 0;
};

// The desktop trash and the backup folder of the open database.
class ShellSongFileActions : public SongFileActions {
public:
    long moveToTrash(const QString &path) override;
    long moveToBackup(const QString &path) override;
    bool restoreFromBackup(const QString &path) override;
    bool sameContent(const QString &a, const QString &b) override;
    bool sameFile(const QString &a, const QString &b) override;
};
