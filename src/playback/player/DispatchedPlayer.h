#pragma once

#include <QString>

// What the event dispatch uses of the player: its stop, the marker position, the read-ahead of
// the next song's file, the time and bar displays, the position slider and the names of the
// instruments. Implemented by SongPlayer.
class DispatchedPlayer {
public:
    virtual ~DispatchedPlayer() = default;

    virtual void StopSong() = 0;
    // Makes marker n current (not while a section loop runs).
    virtual void ShowPosition(int n) = 0;
    virtual long LoadSelectedSongFile() = 0;
    virtual void setPicTime(int index, const QString &text) = 0;
    // The bar display 1 in a colour (0x00BBGGRR).
    virtual void showBar(const QString &text, long colour) = 0;
    // The slider's value without a seek.
    virtual void setSliOutValue(int value) = 0;
    virtual QString InstrumentName(int msb, int lsb, int program) = 0;
    virtual bool ChannelHasBank(int channel) = 0;
};
