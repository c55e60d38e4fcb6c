#pragma once

#include "core/neighbours/Neighbours.h"

#include <QtGlobal>

// What the player, the lyrics and the library read of a song book collection, and what the
// player hands it. The song book's state in the mixer owns these facts.
class SongBookServices {
public:
    virtual ~SongBookServices() = default;

    // The song book is collecting the song's chords and syllables: the song is loaded, run
    // through the player's event handler or read for them, and nothing is shown.
    virtual bool collecting() const = 0;
    // Semitones of the key the book is collected in, as the player's print button found the
    // mixer's transposition.
    virtual int printTranspose() const = 0;
    virtual void setPrintTranspose(int semitones) = 0;
    // A note-on of the melody channel (velocity 16 or more) at `time` ms while collecting; the
    // first one fixes where the book's melody starts.
    virtual void melodyNoteOn(qint32 time) = 0;
};

// Semitones the song book's collection plays the song in; 0 while none runs.
inline int songBookTranspose()
{
    const SongBookServices *book = neighbours().songBook;
    return book && book->collecting() ? book->printTranspose() : 0;
}

// The installed song book is collecting; never without one.
inline bool songBookCollecting()
{
    const SongBookServices *book = neighbours().songBook;
    return book && book->collecting();
}
