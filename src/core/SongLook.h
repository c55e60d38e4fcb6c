#pragma once

#include "platform/guarded/SongFileStatus.h"

#include <QString>

// The look at the file of a song about to be played or read ahead. While the look may wait on
// a server (up to the read time limit, the window taking no events meanwhile), the status bar
// says the song is being looked for.
//
// Before a song is played: a song found keeps that text until the player names the song as
// playing; otherwise the text is put back as it was (what plays goes on).
SongFileStatus lookForSongToPlay(const QString &path);
// Before a song is read ahead: the text is put back as it was (the song that plays goes on).
SongFileStatus lookForSongToReadAhead(const QString &path);
