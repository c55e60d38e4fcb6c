#pragma once

#include "playback/builder/PlayerView.h"

// The controls of the player that loading, queueing, the pump and stopping touch.
// Implemented by SongPlayer, which shows them on its view.
class PlayerControls : public PlayerView {
public:
    enum Control { cmdPlay, cmdPause, cmdStop, cmdForward, cmdRewind, cmdInizio, sliOut };

    virtual bool isEnabled(Control control) const = 0;
    virtual void setEnabled(Control control, bool enabled) = 0;
    // The position slider's value; its change handler does not seek meanwhile.
    virtual void setSliOutValue(int value) = 0;
    virtual int sliOutValue() const = 0;
    // The section loop box chkLoop is ticked.
    virtual bool chkLoopTicked() const = 0;
    // The error mark lblErrore ("!" or empty).
    virtual QString lblErroreText() const = 0;
};

// The event handler of the song's records (lyrics, chords, meters, position), implemented by
// the karaoke lyrics display.
class SongEventHandler {
public:
    virtual ~SongEventHandler() = default;
    virtual void ProcessSongEvents(qint32 index) = 0;
    // A new song loads: the dispatch forgets the previous one (first lyric, next-song
    // read-ahead, programs seen, advance times).
    virtual void ResetForNewSong() {}
};
