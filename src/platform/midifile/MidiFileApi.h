#pragma once

#include <cstddef>
#include <cstdint>

// The engine's file side: one MIDI file is open at a time; its messages are read by number.
// Records keep the byte layout the player and the event table builder rely on.

// Exchanged with mMidiFileOpen: settings in, the file's header values out.
struct MidiFileHeader {
    // Per-track tables, element t - 1 for track t = 1..40.
    enum Table {
        TrackTextCount = 0,  // text events (meta 01h)
        TrackLyricCount = 1, // lyric events (meta 05h)
        Table3 = 2,          // always 0
        TrackTextSize = 3,   // data bytes of the text events
        TrackLyricSize = 4,  // data bytes of the lyric events
        Table6 = 5,          // always 0
    };
    static constexpr int TableTracks = 40;

    int16_t volumeExpand = 0; // in: the VolumeExpand setting; accepted, no effect
    int16_t reserved2 = 0;
    int32_t tempo = 0;      // out: us per quarter of the first tempo at tick 0, else 0
    int16_t trackCount = 0; // out
    int16_t reserved10 = 0;
    int32_t messageCount = 0; // out
    int16_t format = 0;       // out
    int16_t lyricsTrack = 0;  // out: 1-based, 0 none
    int32_t wordBoxCount = 0; // out
    int16_t reserved24 = 0;
    int16_t vocalist = 0; // in: vocalist channel 0..15; out: -1 when it has a guide part
    int32_t tables[6][TableTracks] = {};

    int32_t table(Table which, int track) const { return tables[which][track - 1]; }
};

// Filled by mMidiFileGetMessage for the number the caller puts in.
struct MidiFileMessage {
    static constexpr int TextCapacity = 2048;

    int32_t number = 0; // in: 1..message count
    int32_t unused4 = 0;
    int32_t time = 0;  // ms
    int16_t bar = 0;   // 1-based
    int16_t beat = 0;  // 1-based
    int16_t tick = 0;  // 0-based within the beat
    int16_t track = 0; // 0-based
    // Meta event: its data bytes + 1. System Exclusive: the bytes after F0, F7 included.
    // Never more than the text field holds (+ 1 for a meta event).
    int16_t textLength = 0;
    uint8_t status = 0;
    uint8_t data1 = 0; // the meta type for status FFh
    uint8_t data2 = 0;
    uint8_t reserved25[3] = {};
    uint32_t sysExP = 0; // System Exclusive: its reference in SysExStore, never 0
    char text[TextCapacity] = {};
};

static_assert(sizeof(MidiFileHeader) == 988);
static_assert(offsetof(MidiFileHeader, tempo) == 4);
static_assert(offsetof(MidiFileHeader, trackCount) == 8);
static_assert(offsetof(MidiFileHeader, messageCount) == 12);
static_assert(offsetof(MidiFileHeader, format) == 16);
static_assert(offsetof(MidiFileHeader, lyricsTrack) == 18);
static_assert(offsetof(MidiFileHeader, wordBoxCount) == 20);
static_assert(offsetof(MidiFileHeader, vocalist) == 26);
static_assert(offsetof(MidiFileHeader, tables) == 28);
static_assert(sizeof(MidiFileMessage) == 2080);
static_assert(offsetof(MidiFileMessage, time) == 8);
static_assert(offsetof(MidiFileMessage, bar) == 12);
static_assert(offsetof(MidiFileMessage, track) == 18);
static_assert(offsetof(MidiFileMessage, textLength) == 20);
static_assert(offsetof(MidiFileMessage, status) == 22);
static_assert(offsetof(MidiFileMessage, data2) == 24);
static_assert(offsetof(MidiFileMessage, sysExP) == 28);
static_assert(offsetof(MidiFileMessage, text) == 32);

// Opens the file at `pathUtf8` (closing any open one) and fills the header's out fields.
// Returns 0, a warning 2..999 (the file is open) or a failure (MidiFileCode).
int32_t mMidiFileOpen(const char *pathUtf8, MidiFileHeader *header);
// The system's error number of the last mMidiFileOpen that returned CannotOpen, else 0.
int midiFileOpenErrno();
// Fills `message` for its number. Returns 0 (a zeroed record) when no file is open or the
// number is outside 1..message count, else 1.
int32_t mMidiFileGetMessage(MidiFileMessage *message);
// Closes the open file. Returns 1.
int32_t mMidiFileClose();

// Makes present the memory a large song's read takes (its bytes and message lists, for a
// file of 1.5 MiB), so that the first large song played needs no fresh memory, whose first
// touch costs more than the read. The memory goes to the reader only while no song is open
// and the reader has less.
void warmUpMidiFileMemory();
// The same on a reader thread of the pool; returns at once. The program calls it at its start.
void startMidiFileWarmUp();

// The vocalist channel given to the last mMidiFileOpen (-1 before any). The output side's
// emulator raises the guide notes of this channel; safe to read from any thread.
int lastVocalistChannel();
