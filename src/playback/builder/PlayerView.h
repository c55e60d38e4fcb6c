#pragma once

#include <QString>

// The player's displays that the event table builder writes. Implemented by SongPlayer.
class PlayerView {
public:
    virtual ~PlayerView() = default;
    // Appends to the song status text (panel 2 of the main window's status bar).
    virtual void appendSongStatus(const QString &text) = 0;
    virtual void setLblErrore(const QString &text) = 0;
    virtual void setPicTime(int index, const QString &text) = 0;
    virtual void setPicBar(int index, const QString &text) = 0;
    // The table-complete indicator.
    virtual void setLblWarnEnabled(bool enabled) = 0;
};
