#pragma once

#include <QString>

// What the event table builder shows on the karaoke window: the first lyric rows, the first
// chords, the title and the song length. Implemented by the lyrics display.
class LyricsDisplay {
public:
    virtual ~LyricsDisplay() = default;
    // Fills the empty display rows from `firstRow`; returns the first row not handled.
    virtual int StartLyric(int firstRow) = 0;
    // Shows the song's first two chords.
    virtual void StartLyricA() = 0;
    // The title caption.
    virtual QString lblTitolo() const = 0;
    virtual void setLblTitolo(const QString &caption) = 0;
    // The time displays; picTime(2) shows the song length.
    virtual void setPicTime(int index, const QString &text) = 0;
};
