#pragma once

#include "core/neighbours/SongRequest.h"
#include "platform/guarded/OffWindowCall.h"

#include <QString>

#include <functional>

class QMimeData;

// Songs dropped on the player window (or handed on by the lyrics and main windows): a list of
// local files, or a text naming one song file. While nothing plays and the queue is empty, a
// single song plays at once; otherwise the songs are booked. Files of a type that is not played
// are named in the status bar.
class SongDrop {
public:
    explicit SongDrop(std::function<void(const SongRequest &)> PlaySong);

    void Form_OLEDragDrop(const QMimeData *data);

    // The path a dropped text names: one line, a "file://" address taken as its path; empty
    // for several lines or another address.
    static QString pathOfText(const QString &text);
    // That path, only when it is an existing regular file of a type the program plays; looked
    // at with the guard of a song's read (the drop makes this look away from the window).
    static QString songFileOfText(const QString &text);

private:
    void dropFileList(const QMimeData &data);
    // Plays `path` at once, or books it; false when the booking was refused.
    bool playOrBook(const QString &path, bool playAtOnce);

    std::function<void(const SongRequest &)> m_PlaySong;
    OffWindowCall m_textLook; // the look at the file a dropped text names
};
