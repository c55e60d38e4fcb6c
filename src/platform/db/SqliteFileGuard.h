#pragma once

#include "platform/guarded/GuardedCall.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

// SQLite's file calls with the guard of a file that may stall: our own VFS, the default of the
// process, over SQLite's "unix" one. Each call on a file that lies on a file system that can
// stall (a server's share, reached by its path or by a link on a local disk) runs as a
// GuardedCall at the file's path, a journal's calls at the journal's path: open, delete,
// access, full path, read, write, truncate, sync, size, locks, close, shared memory. The
// window's thread waits for it at most the window's patience, and a call not answered answers
// SQLite with an I/O error while it goes on alone. Calls at one path are made in their order,
// so a write SQLite was told had failed never lands after a later call there, and a file is
// closed only once every call on it has answered. The calls the wrapped VFS makes under its
// process-wide lock (open, close, shared memory), which a call hung on a share's file may hold,
// are guarded for the files of local disks too while such a file system is mounted; the other
// calls on a local file, and every call with local disks only, are made here at once.
class SqliteFileGuard {
public:
    // Makes the guard the default VFS of the process, once; before any connection opens, so
    // that every connection (QtSql's too, on the same libsqlite3) goes through it.
    static void install();

    // What a call does, as the call hook sees it.
    enum class Call {
        Look, // the look at a database file before it is opened (look())
        Open,
        Delete,
        Access,
        FullPath,
        Read,
        Write,
        Truncate,
        Sync,
        FileSize,
        Lock,
        Unlock,
        CheckReservedLock,
        FileControl,
        SharedMemory,
        Close,
    };
    // Runs first in every call on a database's files, on the thread that makes the call:
    // tests stand in a file system that stops answering with one that does not return. An
    // empty hook takes it away.
    using CallHook = std::function<void(const QByteArray &path, Call call)>;
    static void setCallHook(CallHook hook);

    // The file at `path`, looked at with the guard; the caller answers for an outcome other
    // than Answered.
    struct FileLook {
        GuardedCall::Outcome outcome = GuardedCall::Outcome::Answered;
        bool exists = false;
        bool isFile = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
    };
    static FileLook look(const QString &path);

    // True when a call on the database `path` or one of its work files did not answer: one
    // made on this thread since the last time asked, or one still out.
    static bool notAnswered(const QString &path);
    // True once the database's place has not answered within the read time limit: its calls
    // fail at once until the call holding it returns.
    static bool givenUp(const QString &path);
    // True while a call on the database or its work files that was not answered is still out.
    static bool callsOut(const QString &path);
};
