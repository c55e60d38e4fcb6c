#pragma once

#include "lyrics/linebuilder/TextMeasurer.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/KaraokeWindow.h"
#include "lyrics/surface/LyricPicture.h"

#include <cmath>

// Measures on picLyr of the karaoke window in use, in twips and its current font. Before a
// karaoke window loads nothing fits a line (width 0).
class KaraokeFormMeasurer : public TextMeasurer {
public:
    explicit KaraokeFormMeasurer(const LyricRenderer &renderer) : m_renderer(renderer) {}

    int Width() const override
    {
        KaraokeWindow *form = m_renderer.KaraokeForm();
        return form ? int(form->picLyr().Width()) : 0;
    }
    int TextWidth(const QString &text) const override
    {
        KaraokeWindow *form = m_renderer.KaraokeForm();
        return form ? int(std::lround(form->picLyr().TextWidth(text))) : 0;
    }

private:
    const LyricRenderer &m_renderer;
};
