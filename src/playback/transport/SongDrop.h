#pragma once

#include "core/neighbours/SongRequest.h"

#include <QString>

#include <functional>

class QMimeData;

// Songs dropped on the player window (or handed on by the lyrics and main windows): a list of
// local files, or a text naming one song file. While nothing plays and the queue is empty, a
// single song plays at once; otherwise the songs are booked.
class SongDrop {
public:
    explicit SongDrop(std::function<void(const SongRequest &)> PlaySong);

    void Form_OLEDragDrop(const QMimeData *data);

    // The song file a dropped text names: one line, a "file://" address taken as its path.
    // Empty unless that is an existing regular file of a type the program plays.
    static QString songFileOfText(const QString &text);

private:
    void dropFileList(const QMimeData &data);
    // Plays `path` at once, or books it; false when the booking was refused.
    bool playOrBook(const QString &path, bool playAtOnce);

    std::function<void(const SongRequest &)> m_PlaySong;
};
