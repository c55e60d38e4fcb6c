#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The demo songs as written by hand: tunes, words and how they are played.

// The melody of one verse or chorus and its harmony, in the notation of Notation.h.
struct Tune {
    QString pickup; // sung before the first bar line, over the end of what comes before
    QString melody; // whole bars separated by "|"
    QString chords; // one entry per bar of `melody`
};

// A verse or chorus: its marker text, its tune and its words (one syllable per sung note).
struct Section {
    QString marker;
    const Tune *tune;
    QString words;
};

// How the band plays: the accompaniment, bass and drum patterns of one kind of song.
enum class Groove {
    Lullaby, // 4/4: broken chords, soft brushes
    Hymn,    // 3/4: held organ chords, a quiet pulse
    Waltz,   // 3/4: bass on one, chords on two and three
    TwoBeat, // 4/4: bass on one and three, chords on two and four, sleigh bells
    Country, // 2/4: bass on one, banjo on the off-beats
    March,   // 4/4: tuba on one and three, piano on two and four, snare
};

// General MIDI program numbers (0-based); `pad` -1 when the song has no pad.
struct Instruments {
    int melody;
    int accompaniment;
    int bass;
    int pad = -1;
};

struct DemoSong {
    QString fileName; // no blanks: the command line separates song paths by blanks
    QString title;
    QString author;
    QString category;
    QStringList information; // the "@I" lines
    int beatsPerMinute;
    int beatsPerBar; // quarter-note beats
    int keySharps;   // the key signature, negative for flats
    Groove groove;
    Instruments instruments;
    int chordFloor; // lowest key of the accompaniment's chord voicings
    QString intro;  // chords of the bars before the first section
    QList<Section> sections;
    QString ending; // chords of the bars after the last section
};

// The demo songs, in the order they are listed.
const QList<DemoSong> &demoSongs();
