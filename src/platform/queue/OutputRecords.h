#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One timed MIDI message handed to mMidiOutQueue and mMidiOutSend (16 bytes, little-endian).
struct OutputEvent {
    std::int32_t time = 0;   // song time in ms (0 for a send)
    std::int32_t tag = 0;    // handed back to the program when played; 0 = none
    std::uint8_t status = 0; // FFh meta (never sent), F0h System Exclusive from sysExP
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint8_t reserved = 0;
    std::uint32_t sysExP = 0; // reference into the engine's SysExStore
};
static_assert(std::is_standard_layout_v<OutputEvent>);
static_assert(sizeof(OutputEvent) == 16);
static_assert(offsetof(OutputEvent, time) == 0);
static_assert(offsetof(OutputEvent, tag) == 4);
static_assert(offsetof(OutputEvent, status) == 8);
static_assert(offsetof(OutputEvent, data1) == 9);
static_assert(offsetof(OutputEvent, data2) == 10);
static_assert(offsetof(OutputEvent, sysExP) == 12);

// A whole System Exclusive message (F0 ... F7) handed to mMidiOutSysex (256 bytes).
struct SysExBuffer {
    static constexpr int Capacity = 250;
    std::int32_t length = 0;  // bytes used in `data`; 1..250
    char data[Capacity] = {}; // the message, the rest blanks
    char zero[2] = {};
};
static_assert(std::is_standard_layout_v<SysExBuffer>);
static_assert(sizeof(SysExBuffer) == 256);
static_assert(offsetof(SysExBuffer, length) == 0);
static_assert(offsetof(SysExBuffer, data) == 4);

// The program's callback: a played event's tag (1 and above) or a marker notice (below 1).
using MidiEngineCallbackProc = void (*)(std::int32_t value);

// What the engine tells about an output device (the capability record of the device list).
struct OutputDeviceCaps {
    // Technology codes as the device list reports them.
    enum Technology : std::int16_t { MidiPort = 1, Synth = 2, Mapper = 5 };

    char productName[32] = {}; // NUL-terminated
    std::uint32_t driverVersion = 0;
    std::int16_t technology = 0;
    std::uint16_t voices = 0;
    std::uint16_t notes = 0;
    std::uint16_t channelMask = 0;
    std::uint32_t support = 0;
};
