/*
 * Checks how the level meter turns a value into a count of lit segments, and the colours it
 * paints: each lit segment takes green, yellow or red by its place, while unlit segments and the
 * gaps between segments show the palette's button face.
 */
#include "mixer/LevelMeter.h"
#include "mixer/ConsolePalette.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(LevelMeter, LitSegmentsCases)
{
    struct Case {
        int value, lit;
    };
    // The values 12 and 13 sit on either side of the point where the first segment lights, and 127
    // lights all ten.
    for (const Case c : {Case{127, 10}, {100, 7}, {12, 0}, {13, 1}, {0, 0}})
        EXPECT_EQ(litSegments(c.value), c.lit) << c.value;
}

TEST(LevelMeter, PaintsGreenYellowRedSegmentsThenButtonFace)
{
    LevelMeter meter;
    meter.setValue(127);
    QImage full = meter.grab().toImage();
    meter.setValue(100);
    QImage seven = meter.grab().toImage();
    const QColor face = meter.palette().color(QPalette::Button);
    auto colourAt = [](const QImage &image, int segment) {
        // The middle of segment 1..10.
        const int x = (segment - 1) * (LevelMeter::SegmentWidth + LevelMeter::Gap) + 1;
        return QColor(image.pixel(x, LevelMeter::SegmentHeight / 2));
    };
    for (int segment = 1; segment <= LevelMeter::Segments; ++segment) {
        // With ten segments the bands are five green, then three yellow, then two red.
        const int colour = segment <= 5   ? ConsolePalette::Green
                           : segment <= 8 ? ConsolePalette::Yellow
                                          : ConsolePalette::Red;
        EXPECT_EQ(colourAt(full, segment), ConsolePalette::colour(colour)) << segment;
        // At 100 only the first seven segments keep their band colour, and segments eight to ten
        // show the button face.
        EXPECT_EQ(colourAt(seven, segment), segment <= 7 ? ConsolePalette::colour(colour) : face)
            << segment;
    }
    // The gap after each segment keeps the button face.
    EXPECT_EQ(QColor(full.pixel(LevelMeter::SegmentWidth, 0)), face);
}
