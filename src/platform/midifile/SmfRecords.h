#pragma once

#include "platform/midifile/MidiFileApi.h"
#include "platform/midifile/SmfSong.h"

#include <cstddef>

// Turns a read song into the engine's records. Plain C++, shared with the fuzz target.
namespace SmfRecords {

// Fills the out fields of `header`: first tempo, tracks, messages, format, lyrics track,
// word boxes, the vocalist flag for the channel given in `header.vocalist`, and tables
// 1, 2, 4 and 5 (3 and 6 are zero).
void fillHeader(const SmfSong &song, MidiFileHeader &header);

// Fills `message` from song message `index` (0-based) and sets its number to index + 1;
// sysExP is left 0. At most TextCapacity data bytes are copied.
void fillMessage(const SmfSong &song, size_t index, MidiFileMessage &message);

} // namespace SmfRecords
