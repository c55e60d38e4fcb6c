#pragma once

class KaraokeWindow;

// The second lyrics window (the lyrics on another screen) as the main lyrics window reaches
// it. While it is loaded it is the current karaoke window and frmLyric keeps only its top
// band.
class SecondLyricsWindow {
public:
    virtual ~SecondLyricsWindow() = default;

    // The window is loaded (Video2Loaded).
    virtual bool isLoaded() const = 0;
    // Shows the window, modeless; loading makes it the current karaoke window.
    virtual void Show() = 0;
    // Unloads the window; the lyrics go back to frmLyric.
    virtual void Unload() = 0;
    // Lays its pictures out again for the font size and the rows.
    virtual void PreparaPicVideo2() = 0;
    // Its countdown bar to the next lyric line.
    virtual void setHSNextLyr(int value) = 0;
    // Lays its rows out below its countdown bar, as frmLyric's layout does for its own.
    virtual void RelayoutLyricPictures() {}
    // The loaded window's surfaces; null while it is not loaded.
    virtual KaraokeWindow *karaokeWindow() { return nullptr; }
};
