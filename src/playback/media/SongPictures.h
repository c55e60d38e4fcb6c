#pragma once

#include "platform/shell/PictureFile.h"

#include <QString>

#include <functional>

class LyricsDisplay;

// The pictures a media song's IMG records name, each read and decoded away from the window
// (PictureRead): a picture on a server that stopped answering holds no tick of the song. One
// shows as the song's background once read, while the song still stands at or past its record;
// one that cannot be read (missing, not a regular file, no picture, too large for the image
// reader, not answered) is passed over. A later record's picture, or cancel() (the song is
// closed, another one loads), drops one not read yet.
class SongPictures {
public:
    explicit SongPictures(LyricsDisplay &lyrics) : m_lyrics(lyrics) {}

    // Reads the picture at `path`; `stillDue` tells, once it has been read, whether it shows.
    void show(const QString &path, std::function<bool()> stillDue);
    void cancel() { m_read.cancel(); }

private:
    LyricsDisplay &m_lyrics;
    PictureRead m_read;
};
