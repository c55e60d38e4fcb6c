/*
 * Holds the fixed per-bar pattern of each Groove and maps a Groove to its pattern. Each Pattern
 * gives the accompaniment hits, bass hits and drum hits, all placed in sixteenths from the bar
 * line, together with the bar length and the crash velocity. Arranger repeats the pattern in every
 * bar before the ending.
 */
#include "Grooves.h"

namespace Grooves {
namespace {

// General MIDI percussion keys.
constexpr int Kick = 36, SideStick = 37, Snare = 38, ClosedHat = 42, PedalHat = 44, Ride = 51,
              JingleBell = 83;

using V = Voice;

// barSixteenths is 16 for 4/4, 12 for 3/4 and 8 for 2/4; karFile rejects songs whose bar length
// differs. Each half bar climbs through the voicing from the bottom and then plays its lowest note
// an octave up.
const Pattern lullaby{
    16,
    false,
    {{0, 4, V::Arp0, 58},
     {2, 4, V::Arp1, 48},
     {4, 4, V::Arp2, 50},
     {6, 4, V::Arp3, 48},
     {8, 4, V::Arp0, 54},
     {10, 4, V::Arp1, 48},
     {12, 4, V::Arp2, 50},
     {14, 2, V::Arp3, 46}},
    {{0, 7, V::Root, 72}, {8, 7, V::Fifth, 64}},
    {{0, Kick, 50},
     {0, ClosedHat, 34},
     {4, SideStick, 38},
     {4, ClosedHat, 28},
     {8, Kick, 42},
     {8, ClosedHat, 32},
     {12, SideStick, 38},
     {12, ClosedHat, 28}},
    56,
};

// heldChords is set, so the accompaniment list is never read and the chords are held instead.
const Pattern hymn{
    12,
    true,
    {},
    {{0, 8, V::Root, 74}, {8, 4, V::Fifth, 62}},
    {{0, Kick, 46}, {0, Ride, 36}, {4, Ride, 26}, {8, Ride, 28}, {8, PedalHat, 22}},
    48,
};

// With a single RootOrFifth hit on beat one, the bass alternates root and fifth from bar to bar
// while the chord stays the same.
const Pattern waltz{
    12,
    false,
    {{4, 3, V::Chord, 58}, {8, 3, V::Chord, 52}},
    {{0, 4, V::RootOrFifth, 84}},
    {{0, Kick, 66}, {4, ClosedHat, 46}, {8, ClosedHat, 40}, {8, SideStick, 30}},
    70,
};

const Pattern twoBeat{
    16,
    false,
    {{4, 3, V::Chord, 64}, {12, 3, V::Chord, 60}},
    {{0, 4, V::Root, 88}, {8, 4, V::Fifth, 80}},
    {{0, Kick, 78},
     {0, JingleBell, 72},
     {2, JingleBell, 50},
     {4, Snare, 60},
     {4, JingleBell, 66},
     {6, JingleBell, 50},
     {8, Kick, 72},
     {8, JingleBell, 70},
     {10, JingleBell, 50},
     {12, Snare, 62},
     {12, JingleBell, 66},
     {14, JingleBell, 52}},
    84,
};

const Pattern country{
    8,
    false,
    {{2, 2, V::Chord, 44}, {4, 2, V::Chord, 62}, {6, 2, V::Chord, 46}},
    {{0, 3, V::RootOrFifth, 88}},
    {{0, Kick, 76},
     {0, ClosedHat, 44},
     {2, ClosedHat, 36},
     {4, Snare, 54},
     {4, ClosedHat, 44},
     {6, ClosedHat, 36}},
    80,
};

const Pattern march{
    16,
    false,
    {{4, 3, V::Chord, 66}, {12, 3, V::Chord, 64}},
    {{0, 6, V::Root, 92}, {8, 6, V::Fifth, 86}},
    {{0, Kick, 82},
     {0, ClosedHat, 46},
     {2, ClosedHat, 34},
     {4, Snare, 70},
     {4, ClosedHat, 44},
     {6, ClosedHat, 34},
     {8, Kick, 76},
     {8, ClosedHat, 46},
     {10, ClosedHat, 34},
     {12, Snare, 72},
     {12, ClosedHat, 44},
     {14, ClosedHat, 34},
     {14, Snare, 36}},
    92,
};

} // namespace

const Pattern &pattern(Groove groove)
{
    switch (groove) {
    case Groove::Lullaby:
        return lullaby;
    case Groove::Hymn:
        return hymn;
    case Groove::Waltz:
        return waltz;
    case Groove::TwoBeat:
        return twoBeat;
    case Groove::Country:
        return country;
    case Groove::March:
        // March and any value not matched above both reach the return after the switch.
        break;
    }
    return march;
}

} // namespace Grooves
