/*
 * Keeps one function-local static header, created on first use and returned to every caller.
 */
#include "playback/SharedMidiFileHeader.h"

MidiFileHeader &sharedMidiFileHeader()
{
    static MidiFileHeader header;
    return header;
}
