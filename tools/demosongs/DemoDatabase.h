#pragma once

#include "DemoSong.h"

#include <QString>

// The demo song database: a copy of the song database template with one row per demo song.
// Its MidiFile fields hold the songs' file names only; the first start copies the database
// into the program folder and puts the path of the seeded Demo folder in front of them.
namespace DemoDatabase {

// The code that marks a karaoke song.
inline const QString KaraokeCode = QStringLiteral("K");

// Writes the database to `output` through a temporary file beside it. Returns "" or what
// went wrong.
QString write(const QString &templatePath, const QString &output, const QList<DemoSong> &songs);

} // namespace DemoDatabase
