#pragma once

#include "platform/guarded/OffWindowCall.h"
#include "playback/media/Mp3Tags.h"

#include <QByteArray>
#include <QString>

#include <functional>

// What a media song's loading reads before the media framework opens the song: whether its
// path is a file, the file's tags and the lyric file beside it.
struct MediaSongFiles {
    // NameNotUtf8: missing only because a name on its path is not UTF-8 text.
    enum class Song { File, Missing, NameNotUtf8, NotAFile, Unanswered };
    Song song = Song::Missing;
    Mp3Tags tags;
    QString lyricPath; // song.ext.LRC, else song.LRC (the name's case aside); empty: none
    QByteArray lyricBytes;
    bool lyricComplete = true; // false: a read error kept only the bytes before it
    // With Unanswered: the file the look was at when it was given up (the song, or its lyric
    // file).
    QString unansweredFile;

    // What is at `path`, looked at here and now; `lookingAt`, when given, follows the file being
    // looked at.
    static MediaSongFiles lookAt(const QString &path, const std::function<void(const QString &)>
                                                          &lookingAt = {});
};

// The look at a media song's files with the guard of a song's read, away from the window
// (OffWindowCall): while a file system that can stall is mounted it runs on a thread of the
// blocking-call pool and is given up after the read time limit (the song's server is then
// unanswered to every look until it answers), the window going on with its events meanwhile;
// with local disks only it runs at once.
class MediaSongLook {
public:
    using Answer = std::function<void(const MediaSongFiles &)>;

    // Looks at the song at `path`; `answer` comes on the window's thread: before start() returns
    // while no file system can stall (or when the system refuses the look a thread: the song is
    // then unanswered), else once the look is done or given up. A new look or cancel() drops
    // the answer of the one before.
    void start(const QString &path, Answer answer);
    void cancel() { m_call.cancel(); }

private:
    OffWindowCall m_call;
};
