#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The hand-written notation of the demo songs, read into notes, chords and syllables.
// Times are MIDI ticks at `Notation::TicksPerQuarter`; a mistake in a song is a NotationError
// that names it, so the build stops instead of writing a song that does not scan.
namespace Notation {

constexpr int TicksPerQuarter = 480;
constexpr int TicksPerSixteenth = TicksPerQuarter / 4;

struct NotationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "C4" = 60 (middle C), "F#4" = 66, "Bb3" = 58.
int parseKey(const QString &pitch);

// One note of a melody. `start` counts from the first bar line; pickup notes start before it.
struct MelodyNote {
    int key = 0;
    int start = 0;
    int length = 0;
    bool sungOnNewSyllable = true; // false for the further notes of a slur
};

struct Melody {
    QList<MelodyNote> notes;
    int pickupTicks = 0;
    int bars = 0;
};

// A melody: tokens "<pitch>:<value>" or "r:<value>" (a rest), values w h q e s (whole to
// sixteenth), "." after the value adds half. "~" before a note slurs it to the syllable before;
// "-" after a note ties it to the next note of the same pitch. "|" separates bars: every bar
// of `bars` is `barTicks` long; `pickup` holds the notes sung before the first bar line.
Melody parseMelody(const QString &pickup, const QString &bars, int barTicks);

// A chord symbol as shown to the singer ("G7", "Am", "Bb") and its pitch classes.
struct Chord {
    QString symbol;
    int root = 0;         // pitch class 0..11 (C = 0)
    QList<int> intervals; // semitones above the root, 0 first
};
Chord parseChord(const QString &symbol);

struct ChordAt {
    int start = 0; // from the first bar line
    Chord chord;
};

// One entry per bar, "|" between bars. A bar holds one chord or several; "Sym:n" gives a chord
// n beats, chords without a count share the beats that are left evenly.
QList<ChordAt> parseChords(const QString &bars, int beatsPerBar);

// Words in the karaoke convention: syllables of a word joined by "-", lines separated by "/".
// The syllable texts come back as the song file carries them: the first one of the verse begins
// with "\", the first of every further line with "/", the first of every further word with a
// blank.
QStringList parseLyrics(const QString &words);

} // namespace Notation
