#pragma once

#include "lyrics/linebuilder/TextMeasurer.h"

#include <QPointer>
#include <QWidget>

// Measures on a lyric picture widget: its width and its current font, in pixels.
// With no widget set, nothing fits a line (width 0).
class WidgetTextMeasurer : public TextMeasurer {
public:
    explicit WidgetTextMeasurer(QWidget *picture = nullptr) : m_picture(picture) {}

    // The karaoke window in use changes with the second screen.
    void setPicture(QWidget *picture) { m_picture = picture; }

    int Width() const override { return m_picture ? m_picture->width() : 0; }
    int TextWidth(const QString &text) const override
    {
        return m_picture ? m_picture->fontMetrics().horizontalAdvance(text) : 0;
    }

private:
    QPointer<QWidget> m_picture;
};
