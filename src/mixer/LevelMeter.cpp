/*
 * Draws a level as ten fixed-size segments, each followed by a one-pixel gap in the button face
 * colour. setValue stores the level and requests a repaint only on change, and paintEvent turns it
 * into a count of lit segments.
 */
#include "mixer/LevelMeter.h"

#include "mixer/ConsolePalette.h"

#include <QPainter>

#include <algorithm>

int litSegments(int value)
{
    // Clamped first, then integer division: 127 gives 10, 64 gives 5 (640/127), and 12 gives 0
    // (120/127).
    return std::clamp(value, 0, 127) * LevelMeter::Segments / 127;
}

LevelMeter::LevelMeter(QWidget *parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void LevelMeter::setValue(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QColor LevelMeter::segmentColour(int segment, int lit) const
{
    // Segments are numbered from 1, so with lit 0 every segment shows the button face.
    if (segment > lit)
        return palette().color(QPalette::Button);
    if (segment <= 5)
        return ConsolePalette::colour(ConsolePalette::Green);
    if (segment <= 8)
        return ConsolePalette::colour(ConsolePalette::Yellow);
    return ConsolePalette::colour(ConsolePalette::Red);
}

QSize LevelMeter::sizeHint() const
{
    // 10 × (4 + 1) = 50 pixels wide and 8 high; the constructor fixes the widget to this size.
    return {Segments * (SegmentWidth + Gap), SegmentHeight};
}

void LevelMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    const int lit = litSegments(m_value);
    int x = 0;
    for (int segment = 1; segment <= Segments; ++segment) {
        painter.fillRect(x, 0, SegmentWidth, SegmentHeight, segmentColour(segment, lit));
        x += SegmentWidth;
        painter.fillRect(x, 0, Gap, SegmentHeight, face);
        x += Gap;
    }
}
