#pragma once

#include "lyrics/linebuilder/TextMeasurer.h"

// Every character is `charWidth` wide on a picture `width` wide.
class FixedWidthMeasurer : public TextMeasurer {
public:
    explicit FixedWidthMeasurer(int width = 100000, int charWidth = 10)
        : width(width), charWidth(charWidth)
    {
    }
    int Width() const override { return width; }
    int TextWidth(const QString &text) const override { return int(text.size()) * charWidth; }

    int width;
    int charWidth;
};
