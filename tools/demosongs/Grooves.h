#pragma once

#include "DemoSong.h"

#include <QList>

// The patterns a groove plays in every bar. Positions and lengths are in sixteenths from the
// bar line.
namespace Grooves {

enum class Voice {
    Chord, // the whole voicing
    Arp0,  // one note of the voicing, counted from the bottom (Arp3 of a triad is
    Arp1,  // the lowest note an octave up)
    Arp2,
    Arp3,
    Root,        // bass: the chord's root
    Fifth,       // bass: its fifth
    RootOrFifth, // bass: the root where the chord changes, else root and fifth in turn
};

struct Hit {
    int at;
    int length;
    Voice voice;
    int velocity;
};

struct DrumHit {
    int at;
    int key; // General MIDI percussion key
    int velocity;
};

struct Pattern {
    int barSixteenths;
    bool heldChords; // the accompaniment holds each chord instead of `accompaniment`
    QList<Hit> accompaniment;
    QList<Hit> bass;
    QList<DrumHit> drums;
    int crashVelocity; // the cymbal that opens each verse and the ending
};

const Pattern &pattern(Groove groove);

} // namespace Grooves
