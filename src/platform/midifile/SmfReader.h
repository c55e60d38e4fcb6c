#pragma once

#include "platform/midifile/SmfSong.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads a Standard MIDI File (formats 0, 1 and 2, the last like 1), bare or in a RIFF "RMID"
// wrapper, from memory. Every length is checked against the bytes there are: damage ends the
// track it is in with a warning and keeps what came before it. Plain C++, no Qt, so the
// fuzz target builds it alone.
class SmfReader {
public:
    static constexpr size_t MaxFileBytes = 64u << 20;
    static constexpr size_t MaxMessages = 4'000'000;
    static constexpr int MaxTracks = 32767;

    // The song read from `size` bytes at `bytes`; its code tells how it went (MidiFileCode).
    // A failed read has no messages. The song points into `bytes`.
    static SmfSong read(const uint8_t *bytes, size_t size);
    // The same into `song`, whose message list and `spare` (the merge's work list) keep their
    // memory from one read to the next: a large song read again needs no fresh memory, whose
    // first touch costs more than the read.
    static void read(const uint8_t *bytes, size_t size, SmfSong &song,
                     std::vector<SmfMessage> &spare);
    // The room a read makes in the message list for a file of `bytes` bytes.
    static size_t messagesReservedFor(size_t bytes);
};
