#pragma once

class MidiFile;

// Opens the player's song file on a reader thread of BlockingCallPool while the window thread
// goes on with its timers and painting, so a large file or a slow folder never freezes the
// window; the read keeps the reader's own time limit. User input and sockets wait until the
// file is open, so nothing reaches the reader meanwhile; a play request from a timer finds
// the player loading and retries.
class SongFileOpening {
public:
    // Opens the reader's file as its Action 1 does; returns once it is open or refused.
    void open(MidiFile &reader);
    // True while an open runs.
    bool inProgress() const { return m_inProgress; }

private:
    bool m_inProgress = false;
};
