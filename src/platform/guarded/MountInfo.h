#pragma once

#include <QByteArray>
#include <QList>

// One line of a mount table in the kernel's mountinfo format:
// "id parent major:minor root mount-point options ... - type source super-options".
struct MountInfoEntry {
    QByteArray device; // "major:minor": every mount of one file system (a bind mount) shares it
    QByteArray point;  // the mount point, its escapes ("\040" for a blank) undone
    QByteArray type;   // the file system's type; empty for a line not of that format
    QByteArray source; // the device or the server's share, its escapes undone
};

// The entries of a mount table's text, one for each line that is not empty.
QList<MountInfoEntry> mountInfoEntries(const QByteArray &text);

// True when `folder` is `path` or a folder above it, by their names alone.
bool folderHolds(const QByteArray &folder, const QByteArray &path);
