#pragma once

#include "core/neighbours/SongRequest.h"

#include <QtGlobal>

// The player's own state of the song in play: the song asked for, the busy flags of its resumable
// steps, the output queue's range and the pump's position. The song's table and its song-wide
// values are in SongState; what other subsystems read (Playing, Paused, the file type, the play
// modes) is in the shared PlayerState.
struct PlayState {
    SongRequest Song;            // the current song: what PlaySong was last given
    bool SongLoading = false;    // PlaySong is between its busy test and its end
    bool QueueingEvents = false; // a queueing tick runs (it may be waiting for its next step)
    bool QueuePending = false;   // TimerOut has records to queue
    bool PumpBusy = false;       // a pump tick runs
    bool PumpStop = false;       // a seek or marker jump holds the pump
    bool Timer3Dropped = false;  // a Timer3 tick came while the pump was busy

    qint32 OutputStartTime = 0;  // ms: where the engine starts playing its queue
    qint32 OutputIndex = 0;      // next record to queue
    qint32 OutputEndIndex = 0;   // last record of the range to queue
    qint32 PumpDueIndex = 0;     // last record due (engine position or callback)
    qint32 EngineMarkerCode = 0; // last callback value below 1: minus the marker number

    int Timer2Interval = 75; // ms, set by each pump tick

    // Bumped by InterrompiTutto: a step suspended under an older generation is cancelled.
    quint64 Generation = 0;
};
