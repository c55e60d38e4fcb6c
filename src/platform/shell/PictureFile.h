#pragma once

#include "platform/guarded/OffWindowCall.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// A picture file read whole and decoded: only a regular file of at most 256 MiB whose picture
// the image reader accepts, of a size within its allocation limit. Read here and now, without
// the guard: the window's thread reads pictures through PictureRead.
std::optional<QImage> readPictureFile(const QString &path);

// A picture file read and decoded away from the window (OffWindowCall), with the guard of a
// song's read: a picture on a server that stopped answering is given up after the read time
// limit, and its server is not asked again until it answers (UnansweredCalls).
class PictureRead {
public:
    // Nothing: the picture cannot be read (missing, no picture, too large, not answered).
    using Answer = std::function<void(const std::optional<QImage> &picture)>;

    // Reads the picture at `path`; `answer` comes on the window's thread: before start() returns
    // while no file system can stall, else once the read is done or given up. A new start() or
    // cancel() drops the answer of the one before.
    void start(const QString &path, Answer answer);
    void cancel() { m_call.cancel(); }
    bool busy() const { return m_call.busy(); }

private:
    OffWindowCall m_call;
};
