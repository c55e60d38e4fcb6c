#pragma once

#include <QImage>
#include <QSize>

#include <functional>

class LyricPicture;
class LyricRenderer;
class DisplaySettings;

// Puts a captured frame behind the karaoke lyrics: the frame is drawn into the recording
// window's picWork, copied into the karaoke window's background (tiled, or stretched when the
// background is stretched) and the lyric rows are repainted over it.
class LiveBackground {
public:
    // Video format records of this size hold no colour table: only those frames are drawn.
    static constexpr int PlainFormatSize = 40;

    LiveBackground(LyricPicture &picWork, LyricRenderer &renderer, const DisplaySettings &settings);

    // Draws `frame` when its format is plain; the karaoke window gets picWork either way and
    // the rows are repainted.
    void draw(const QImage &frame, int formatSize);

    // The size of the tiled background (the screen's by default).
    std::function<QSize()> screenSize;

private:
    LyricPicture &m_picWork;
    LyricRenderer &m_renderer;
    const DisplaySettings &m_settings;
};
