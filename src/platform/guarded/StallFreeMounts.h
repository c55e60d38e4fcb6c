#pragma once

#include <QByteArray>
#include <QString>

// Whether a file read can block for long: on a network or user-space file system (a stalled
// server, a hung helper process) it can, on a local disk or in memory it cannot. While every
// mounted file system is of a local kind, a symbolic link cannot lead a path onto one that
// stalls either, so reads need no guard thread. The mount table is read again whenever the
// kernel says it changed.
class StallFreeMounts {
public:
    // True while no mounted file system is one whose reads may stall.
    static bool all();

    // The mount table in the format of /proc/self/mountinfo: true when every file system
    // type it lists is a local one.
    static bool allLocal(const QByteArray &mountinfo);

    // The device ("major:minor") of the file system that holds `path` when it is one whose
    // reads may stall; empty when it is a local one. Every mount point of one share (a bind
    // mount) gives the same device. Told by the names alone: symbolic links are not followed.
    static QByteArray stallingDeviceOf(const QByteArray &path);

    // The mount table's text (the stand-in's while one is set).
    static QByteArray tableText();

    // Reads the table from `path` instead (tests stand a network mount in with it); an empty
    // path goes back to the process's own table.
    static void setTablePath(const QString &path);
};
