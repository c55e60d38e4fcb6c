#pragma once

#include "platform/midifile/MidiFileApi.h"

// The program-wide copy of the header of the MIDI file opened last by any reader outside the
// player. The song-list information command reads the format and track count of a file it
// has just checked from here; the player keeps its own copy of its song's header.
MidiFileHeader &sharedMidiFileHeader();
