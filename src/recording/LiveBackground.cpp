/*
 * Draws captured frames into picWork and passes picWork on as the karaoke window's background,
 * then repaints the lyric rows over it.
 */
#include "recording/LiveBackground.h"

#include "core/settings/DisplaySettings.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/KaraokeWindow.h"
#include "lyrics/surface/LyricPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

LiveBackground::LiveBackground(LyricPicture &picWork, LyricRenderer &renderer,
                               const DisplaySettings &settings)
    : m_picWork(picWork), m_renderer(renderer), m_settings(settings)
{
    screenSize = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Without a primary screen, 1024×768 is used.
        return screen ? screen->size() : QSize(1024, 768);
    };
}

void LiveBackground::draw(const QImage &frame, int formatSize)
{
    // Source composition replaces picWork's pixels, alpha included, instead of blending the new
    // frame over the last one.
    if (formatSize == PlainFormatSize && !frame.isNull()) {
        m_picWork.resizePixels(frame.width(), frame.height());
        QPainter painter(&m_picWork.image());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(m_picWork.image().rect(), frame);
    }
    KaraokeWindow *form = m_renderer.KaraokeForm();
    // Without a karaoke window, the frame stays only in picWork.
    if (!form)
        return;
    LyricPicture &backWork = form->picBackWork();
    LyricPicture &kar = form->picKar();
    // An empty picWork leaves the karaoke pictures as they were, but the rows are still repainted.
    if (!m_picWork.image().isNull()) {
        kar.AutoSize = true;
        kar.setPicture(m_picWork.image());
        if (m_settings.KaraokeStretched) {
            // The picture itself, at its own size: the rows stretch it as they paint.
            backWork.AutoSize = true;
            backWork.setPicture(m_picWork.image());
        } else {
            const QSize screen = screenSize();
            backWork.AutoSize = false;
            backWork.resizePixels(screen.width(), screen.height());
            // kar is tiled over a backWork the size of the screen.
            LyricRenderer::TileBackground(backWork, kar);
        }
    }
    // FrameRepaint is true only for the two refresh calls that follow.
    m_renderer.FrameRepaint = true;
    m_renderer.RefreshLyrics();
    m_renderer.RefreshWordBox();
    m_renderer.FrameRepaint = false;
}
