#pragma once

#include "playback/lyricprint/SongChordSource.h"

// A song without chords, for the lyric printer.
class NoChords : public SongChordSource {
public:
    int SongChordCount() const override { return 0; }
    QString TranslatedSongChord(int) const override { return {}; }
    QString TranslateChordText(const QString &text) const override { return text; }
};
