#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

struct stat;

// What is at a song's path, asked of the file system with the guard of the song's read
// (GuardedLook): while a file system that can stall is mounted the question runs on a thread
// of the blocking-call pool, and it is given up after the read's time limit, so a stalled
// server never holds the window thread longer than a read would. A server that left a path
// unanswered is not asked again, for any path on its mount, until it answers.
struct SongFileStatus {
    // Other: a pipe, a device, a socket, or a path the system does not let us look at.
    enum class Kind { Missing, File, Folder, Other, Unanswered };
    Kind kind = Kind::Missing;
    qint64 size = 0; // a file's size in bytes
    // Missing only because a name on the path is not UTF-8 text: the file is there, but no
    // text names it (UndecodedNames).
    bool nameNotUtf8 = false;

    bool isFile() const { return kind == Kind::File; }
    bool exists() const { return kind != Kind::Missing && kind != Kind::Unanswered; }

    static SongFileStatus of(const QString &path);
    // Asked here and now without the guard, for a look that already runs under it.
    static SongFileStatus unguarded(const QString &path);

    // The status call the questions make (also the folder tree's and the file list's, before
    // they list a folder), stat(2) unless set: tests stand a stalled file system in with one
    // that does not return. An empty call goes back to stat(2).
    using StatusCall = std::function<int(const char *path, struct stat *status)>;
    static void setStatusCall(StatusCall call);
};
