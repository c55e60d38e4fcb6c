#pragma once

#include "platform/queue/MidiCodes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One message of a read file, in play order. Meta events and System Exclusive keep their data
// in the file's bytes (dataOffset, dataLength); F0 and F7 packets both come with status F0.
struct SmfMessage {
    uint32_t tick = 0;       // absolute, in file ticks
    uint32_t timeMs = 0;     // song time from the tempo map, to the nearest ms
    uint32_t dataOffset = 0; // into SmfSong::bytes
    uint32_t dataLength = 0;
    uint32_t bar = 1;        // 1-based
    uint16_t beat = 1;       // 1-based, in units of the time signature's denominator
    uint16_t tickInBeat = 0; // 0-based
    uint16_t track = 0;      // 0-based, in file order of the track chunks
    uint8_t status = 0;      // 80h..EFh channel message, F0h System Exclusive, FFh meta event
    uint8_t data1 = 0;       // the meta type for FFh
    uint8_t data2 = 0;
};

// A read file: its messages merged by absolute tick (ties by track, then file order), every
// meta event but end-of-track included.
struct SmfSong {
    // The buffer given to the reader; it must outlive the song.
    const uint8_t *bytes = nullptr;
    std::vector<SmfMessage> messages;
    int format = 0;
    int trackCount = 0;     // track chunks read
    int declaredTracks = 0; // the header's count
    int code = 0;           // MidiFileCode of the read

    const uint8_t *data(const SmfMessage &m) const { return bytes + m.dataOffset; }
    // Empties the song; the message list keeps its memory for the next song read into it.
    void clear()
    {
        std::vector<SmfMessage> kept = std::move(messages);
        kept.clear();
        *this = SmfSong{};
        messages = std::move(kept);
    }
    bool isMeta(const SmfMessage &m, uint8_t type) const
    {
        return m.status == Midi::MetaEvent && m.data1 == type;
    }
};
