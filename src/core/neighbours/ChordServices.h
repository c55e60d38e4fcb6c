#pragma once

#include "core/neighbours/Neighbours.h"

// What the player, the core and the arrangement read of the mixer's chord engine, and what a
// song's start and end ask of it. The mixer's chord state owns these facts; nothing else
// writes them.
class ChordServices {
public:
    virtual ~ChordServices() = default;

    // The chords window is shown.
    virtual bool chordsShown() const = 0;
    // How often the player asks for recognition: -1 every note-on, 0 first beats, 1 odd beats.
    virtual int scanMode() const = 0;
    // A new song: the channel and the pitch-class key analysed last are forgotten, so its
    // first chord is named even when the last song ended on it.
    virtual void forgetLastChord() = 0;
    // The song stopped: the chord moved into the history last may be moved in again.
    virtual void forgetLastHistoryEntry() = 0;
};

// The chords window is shown by the installed mixer; never without one.
inline bool chordsShown()
{
    const ChordServices *chords = neighbours().chords;
    return chords && chords->chordsShown();
}

// The installed mixer's recognition scan; every note-on without a mixer.
inline int chordScanMode()
{
    const ChordServices *chords = neighbours().chords;
    return chords ? chords->scanMode() : -1;
}
