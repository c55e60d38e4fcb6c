#pragma once

#include <QString>

// The song's chord symbols as the chord engine found them, for the chord labels.
class SongChordSource {
public:
    virtual ~SongChordSource() = default;
    virtual int SongChordCount() const = 0;
    // Chord n (1-based) of the song, translated for display.
    virtual QString TranslatedSongChord(int n) const = 0;
    // The display text of a chord symbol of the event table.
    virtual QString TranslateChordText(const QString &text) const = 0;
};
