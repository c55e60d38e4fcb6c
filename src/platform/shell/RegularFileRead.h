#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads the file at `path` whole, only when it is a regular file of at most `maxBytes`:
// a pipe, socket, device or folder is refused without waiting for it. While a file system that
// can stall is mounted, the read runs with the guard of a song's read (GuardedLook) and is given
// up after `timeoutMs` (a stalled network mount), its server then unanswered to every guarded
// call until it answers; the caller goes on without the file. Nothing when refused, missing,
// too large or late.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, int timeoutMs);

// The same for the first `maxBytes` of a longer file: a file of any size gives its head.
std::optional<QByteArray> readRegularFileHead(const QString &path, qint64 maxBytes, int timeoutMs);

// The same read here and now, without the guard: for a read that already runs under it.
std::optional<QByteArray> readRegularFileHere(const QString &path, qint64 maxBytes);

// How long a small file of the program folder (a table or a format file read at start) may take
// on a stalled mount before the program goes on without it.
inline constexpr int ProgramFileReadLimitMs = 5000;
