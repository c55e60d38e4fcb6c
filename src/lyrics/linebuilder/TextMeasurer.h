#pragma once

#include <QString>

// Widths on the lyric picture (picLyr) of the karaoke window in use, in its own units and
// current font. The app measures with the picture's font metrics; tests use fixed widths.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int Width() const = 0;
    virtual int TextWidth(const QString &text) const = 0;
};
