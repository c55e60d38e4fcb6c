#pragma once

#include "lyrics/window/SecondLyricsWindow.h"

#include <QPointer>

class LyricRenderer;
class frmLyric;
class frmVideo2;
class DisplaySettings;

// frmLyric's way to the second lyrics window: each opening builds a new frmVideo2, and an
// unloaded one deletes itself.
class Video2Loader : public SecondLyricsWindow {
public:
    Video2Loader(DisplaySettings &settings, LyricRenderer &renderer, frmLyric &main);
    ~Video2Loader() override;

    bool isLoaded() const override;
    void Show() override;
    void Unload() override;
    void PreparaPicVideo2() override;
    void setHSNextLyr(int value) override;
    void RelayoutLyricPictures() override;
    KaraokeWindow *karaokeWindow() override;

    // The window now loaded; null when none.
    frmVideo2 *window() const;

private:
    DisplaySettings &m_settings;
    LyricRenderer &m_renderer;
    frmLyric &m_main;
    QPointer<frmVideo2> m_window;
};
