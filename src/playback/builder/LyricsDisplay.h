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

    // What song loading and stopping do on the karaoke window. Each has a plain default
    // until the lyrics display overrides it.
    // Empties the lyric and word-box rows and the chord labels of both lyrics windows.
    virtual void ResetLyricWindows() {}
    // Loads the background picture at `path`; an empty path reloads the stored one.
    virtual void LoadBackground(const QString &path) { (void)path; }
    // The no-lyrics line shown before a song starts.
    virtual void setLblNLyr(const QString &text) { (void)text; }
    // The button that moves the lyrics to the second window.
    virtual void setCmdVideo2Enabled(bool enabled) { (void)enabled; }
    // A new song: the lyric rows are shown, the word-box rows are not and are empty, the
    // word-box row is the first and the current lyric line is the last display row.
    virtual void ResetSongLyrics() {}
    // The bar-and-beat display.
    virtual void setPicBar(int index, const QString &text) { (void)index, (void)text; }
};
