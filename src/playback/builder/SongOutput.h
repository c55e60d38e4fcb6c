#pragma once

#include <QtGlobal>

// The song's output queue as the event table builder hands records to it. Implemented by
// the player's output queue.
class SongOutput {
public:
    virtual ~SongOutput() = default;
    // Resets the output device and empties the engine's queue (MidiOutput1 Action 3).
    virtual void ResetOutput() = 0;
    // Queues records from startIndex (endIndex < 1: up to the last one). mode >= 0: the
    // output starts at record startIndex; mode < 0: the running output takes them on.
    virtual void OutputSong(qint32 startIndex, qint32 endIndex, qint32 startTime, qint32 mode) = 0;
};
