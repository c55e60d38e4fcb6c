#pragma once

#include "SmfWriter.h"

#include <QByteArray>

#include <vector>

// A song of five 0.5 s organ notes at 0, 2, 4, 14 and 16 s: a first note at the song's very
// start, gaps of 2 s and one of 10 s of silence, as a host hears whether every note comes whole
// and at its time.
namespace FiveOrganNotes {

constexpr int NoteMs = 500;
inline const std::vector<int> NoteAtMs{0, 2000, 4000, 14000, 16000};

inline QByteArray song()
{
    SmfWriter file(0, 500); // a tick is a millisecond at the default tempo
    SmfTrack &track = file.addTrack();
    track.programChange(0, 0, 19);
    int at = 0;
    for (const int note : NoteAtMs) {
        track.noteOn(quint32(note - at), 0, 60, 110).noteOff(NoteMs, 0, 60);
        at = note + NoteMs;
    }
    track.endOfTrack(100);
    return file.toBytes();
}

} // namespace FiveOrganNotes
