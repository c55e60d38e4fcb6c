#pragma once

#include <QString>

class LyricPicture;

// The named surfaces of a karaoke window, which the renderer paints through the current one
// (KaraokeForm): frmLyric, or the second lyrics window while that is loaded.
class KaraokeWindow {
public:
    virtual ~KaraokeWindow() = default;

    virtual LyricPicture &picLyr() = 0;      // lyric rows; measures all text
    virtual LyricPicture &picSysex() = 0;    // word-box rows
    virtual LyricPicture &picNextLyr() = 0;  // countdown bar to the next lyric line
    virtual LyricPicture &picNextLyrA() = 0; // countdown bar to the next chord
    virtual LyricPicture &picWork() = 0;     // off-screen: a too-wide row before squeezing
    virtual LyricPicture &picStretch() = 0;  // off-screen: the squeezed row before the key copy
    virtual LyricPicture &picBackWork() = 0; // off-screen: the whole background
    virtual LyricPicture &picKar() = 0;      // the background picture as loaded; the tile

    // The window's outer size in twips.
    virtual long Width() const = 0;
    virtual long Height() const = 0;
    virtual void setHeight(long twips) = 0;
    virtual bool isMaximized() const = 0;
    // Enlarged inside the main frame: the rows fill a window the arrangement sizes.
    virtual bool isEnlarged() const { return false; }

    virtual QString lblTitolo() const = 0;
    virtual void setLblTitolo(const QString &caption) = 0;
    // The countdown scroll bars; a new value redraws the matching bar.
    virtual void setHSNextLyr(int value) = 0;
    virtual void setHSNextLyrA(int value) = 0;

    // Applies the karaoke font and size to the window's pictures.
    virtual void CaricaKarFont() = 0;
};
