#pragma once

#include "playback/lyricprint/LyricRowStore.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

class SongTable;

// What the player shows on the karaoke window: the lyric and word-box rows, their sung
// painting and syllable advance, the chord labels, the title, the countdown bars and the
// lyrics window's own time and bar displays. Implemented by the lyrics display.
class LyricsDisplay {
public:
    virtual ~LyricsDisplay() = default;

    // ---- calls of the event table builder ----
    // Fills the empty display rows from `firstRow`; returns the first row not handled.
    virtual int StartLyric(int firstRow) = 0;
    // Shows the song's first two chords.
    virtual void StartLyricA() = 0;
    // The title caption.
    virtual QString lblTitolo() const = 0;
    virtual void setLblTitolo(const QString &caption) = 0;
    // The time displays; picTime(2) shows the song length.
    virtual void setPicTime(int index, const QString &text) = 0;

    // ---- the song's display lines (1-based) ----
    virtual int LyricLineCount() const { return 0; }
    virtual QString LyricLine(int) const { return {}; }

    // ---- rows ----
    virtual LyricRowStore &rows() = 0;
    virtual int KaraokeRows() const { return 3; }
    virtual void SetLyricRow(int, const QString &) {}
    virtual void ClearLyricRow(int) {}
    virtual void PaintLyricSung(int, int, int) {}
    virtual void PaintWordBoxRow(int) {}
    virtual void PaintWordBoxSung(int) {}
    virtual void ClearWordBoxRow(int) {}
    virtual void ClearLyrics() {}
    virtual void RefreshWordBox() {}
    // Which row pictures the song uses; the layout follows them.
    virtual void setShownRows(bool, bool) {}
    virtual void LayoutLyricPictures() {}
    virtual bool picSysexVisible() const { return true; }
    // The syllable advances on a melody note; see the lyrics renderer.
    virtual int AdvanceWordBoxSyllable(const SongTable &, qint32, int) { return 0; }
    virtual void AdvanceLyricSyllable(const SongTable &, qint32, int, int, int &) {}

    // ---- labels of the lyrics window ----
    virtual QString lblAccordo(int) const { return {}; }
    virtual void setLblAccordo(int, const QString &) {}
    virtual void setLblNLyr(const QString &) {}
    virtual void setPicBar(int, const QString &, long) {}

    // What song loading and stopping do on the karaoke window. Each has a plain default
    // until the lyrics display overrides it.
    // Empties the lyric and word-box rows and the chord labels of both lyrics windows.
    virtual void ResetLyricWindows() {}
    // Loads the background picture at `path`; an empty path reloads the stored one.
    virtual void LoadBackground(const QString &path) { (void)path; }
    // Shows `picture`, read from `path`, as the song's own background.
    virtual void ShowSongPicture(const QString &path, const QImage &picture)
    {
        (void)path, (void)picture;
    }
    // The button that moves the lyrics to the second window.
    virtual void setCmdVideo2Enabled(bool enabled) { (void)enabled; }
    // A new song: the lyric rows are shown, the word-box rows are not and are empty, the
    // word-box row is the first and the current lyric line is the last display row.
    virtual void ResetSongLyrics() {}
    // The bar-and-beat display.
    virtual void setPicBar(int index, const QString &text) { (void)index, (void)text; }
    // Repaints the lyric rows over the background (a media song's new picture).
    virtual void RefreshLyrics() {}
    // Fills the lyric rows with the credits (a media song without lyrics).
    virtual void ShowCredits() {}

    // What a seek and the countdown timer use. Plain defaults until the lyrics display
    // overrides them.
    // The lyric and word-box rows as they stand at `t` ms (the player's lyric printing).
    virtual void RelocateLyrics(qint32 t) { (void)t; }
    // The countdown bars: HSNextLyr of the current karaoke window, frmLyric's own HSNextLyr
    // (a second bar while the second lyrics window shows the lyrics) and frmLyric's
    // HSNextLyrA (next chord). Each has a maximum value and a picture width (twips) that
    // limit what it is given.
    enum class CountdownBar { NextLyr, OwnNextLyr, NextLyrA };
    virtual int countdownMax(CountdownBar bar) const
    {
        (void)bar;
        return 0;
    }
    virtual long countdownWidth(CountdownBar bar) const
    {
        (void)bar;
        return 0;
    }
    virtual void setCountdown(CountdownBar bar, int value) { (void)bar, (void)value; }
};
