#pragma once

// Results of mMidiFileOpen. 0 is a clean open. 2..999 are warnings: the file is open and
// holds every message read before the damage. 1 and 1000 up are failures: nothing is open.
// The README lists the same codes for users.
namespace MidiFileCode {

constexpr int Ok = 0;
constexpr int ReadError = 1; // the file (or a folder of that name) could not be read

// Warnings: the first one met in file order is reported.
constexpr int TruncatedTrack = 2;       // a chunk or an event runs past the end of its track
constexpr int RunningStatusMissing = 3; // a data byte with no running status before it
constexpr int TrackCountDiffers = 4;    // the header announces another number of tracks
constexpr int MissingEndOfTrack = 5;    // a track ends without its end-of-track event
constexpr int Format2 = 6;              // format 2, read like format 1
constexpr int LongVariableNumber = 7;   // a variable-length number longer than 4 bytes
constexpr int UnexpectedByte = 8;       // a status byte no file may hold, or a bad data byte
constexpr int DivisionZero = 9;         // division 0: 480 ticks per quarter note assumed

constexpr int LastWarning = 999;

// Failures.
constexpr int TooLarge = 1001;        // over MaxFileBytes
constexpr int TooManyMessages = 1002; // over MaxMessages
constexpr int CannotOpen = 1003;      // the path cannot be opened
constexpr int NotMidi = 1004;         // neither a Standard MIDI File nor an RMI file, or not
                                      // a regular file at all (a pipe, a device, a socket)
constexpr int ReadTooSlow = 1005;     // the file was not read within the time limit

inline bool isFailure(int code)
{
    return code == ReadError || code > LastWarning;
}

} // namespace MidiFileCode
