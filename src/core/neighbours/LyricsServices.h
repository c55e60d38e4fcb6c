#pragma once

#include <QString>

class ChildWindow;

// What the application core uses of the karaoke lyrics display. The lyric window frmLyric
// registers itself in the child-window registry when it loads.
class LyricsServices {
public:
    virtual ~LyricsServices() = default;

    // Load handler of frmLyric (start-up loads it hidden).
    virtual void frmLyric_Load() = 0;
    // Unload handler: cancels unless the program is closing, so the lyric window closes only
    // with the program.
    virtual void frmLyric_Unload(bool &cancel);

    // The enlarge button: toggles KaraokeEnlarged, sets widths, its caption and tooltip,
    // arranges.
    virtual void cmdMinMax_Click() = 0;
    // The button's caption and tooltip as KaraokeEnlarged stands (start-up enlarges).
    virtual void showEnlargeState() = 0;

    // Redraws the idle screen of the karaoke window.
    virtual void ShowSongScreen() = 0;
    // Lyric font one step larger / smaller, and whether each button is enabled.
    virtual void cmdCharP_Click() = 0;
    virtual void cmdCharM_Click() = 0;
    virtual bool cmdCharPEnabled() const = 0;
    virtual bool cmdCharMEnabled() const = 0;

    // The karaoke window in use (frmLyric or frmVideo2); null before the lyric window loads.
    virtual ChildWindow *KaraokeForm() = 0;

    // Moves the lyrics to the video lyrics window or back, then arranges.
    virtual void cmdVideo2_Click() = 0;
    // Lays out the lyric rows for the window size and arranges.
    virtual void LayoutLyricPictures() = 0;
    // Outer heights (twips) of the lyric window in the normal layout: its own, for its top band
    // and rows at the font size, and the least that still shows both (the font then smaller).
    // 0 when it does not tell.
    virtual double ownHeight() { return 0; }
    virtual double leastHeight() { return 0; }

    // Unloading the windows that are not MDI children (nothing happens when not loaded).
    virtual void Unload_frmVideo2() = 0;
    virtual void Unload_frmMidiInfo() = 0;
    // Shows the song information window frmMidiInfo, modeless (nothing until it exists).
    virtual void frmMidiInfo_Show() {}
    // No lyric row stays marked as sung: the next paint starts from none.
    virtual void ClearHighlightRow() {}
    // A newly saved karaoke desktop joins the lyric window's desktop list, selected, while
    // the list's handler is muted (nothing is loaded).
    virtual void addKaraokeDesktop(const QString &name) { (void)name; }
};
