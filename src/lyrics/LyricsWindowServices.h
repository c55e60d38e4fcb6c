#pragma once

#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/WidgetWindow.h"
#include "lyrics/linebuilder/LyricLineState.h"

#include <QPointer>

#include <functional>
#include <memory>

class KaraokeDisplay;
class LyricRenderer;
class SongChordSource;
class SongScreen;
struct SongState;
class frmMidiInfo;
class Video2Loader;
class frmLyric;
class DisplaySettings;

// The karaoke lyrics display as the application core sees it: loads frmLyric into the main
// frame, and owns the renderer, the idle screen and the player's view of the display.
class LyricsWindowServices : public LyricsServices {
public:
    explicit LyricsWindowServices(DisplaySettings &settings);
    ~LyricsWindowServices() override;

    void frmLyric_Load() override;
    void cmdMinMax_Click() override;
    void showEnlargeState() override;
    void ShowSongScreen() override;
    void cmdCharP_Click() override;
    void cmdCharM_Click() override;
    bool cmdCharPEnabled() const override;
    bool cmdCharMEnabled() const override;
    ChildWindow *KaraokeForm() override;
    void cmdVideo2_Click() override;
    void LayoutLyricPictures() override;
    double ownHeight() override;
    double leastHeight() override;
    void Unload_frmVideo2() override;
    void Unload_frmMidiInfo() override;
    void frmMidiInfo_Show() override;
    // What the song information window reads: the song's state and its chords.
    void setSongInfoSources(const SongState *song, const SongChordSource *chords);
    // The open song information window; null when none.
    frmMidiInfo *midiInfo() const;
    void ClearHighlightRow() override;
    void addKaraokeDesktop(const QString &name) override;

    LyricRenderer &renderer() { return *m_renderer; }
    SongScreen &songScreen() { return *m_screen; }
    // The lines the line builder fills; the display reads them.
    LyricLineState lines;
    // Null until the window loads.
    frmLyric *window() const;
    // The second lyrics window's loader; null until frmLyric loads.
    Video2Loader *video2() const { return m_video2.get(); }
    // The player's view of the display; it exists before the window loads.
    KaraokeDisplay &display() const { return *m_display; }
    // Rebuilds the rows at the playing position after the number of rows changed (the
    // player's lyric printing, wired by the program).
    std::function<void()> relocateLyrics;

private:
    DisplaySettings &m_settings;
    std::unique_ptr<LyricRenderer> m_renderer;
    std::unique_ptr<SongScreen> m_screen;
    std::unique_ptr<KaraokeDisplay> m_display;
    QPointer<frmLyric> m_window;
    WidgetWindow m_child;
    std::unique_ptr<Video2Loader> m_video2;
    WidgetWindow m_video2Child;
    const SongState *m_song = nullptr;
    const SongChordSource *m_chords = nullptr;
    QPointer<frmMidiInfo> m_midiInfo;
};
