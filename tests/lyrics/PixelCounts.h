#pragma once

#include "lyrics/surface/KaraokeColors.h"

#include <QImage>
#include <QRect>

// Pixels of exactly one colour (a Windows colour value) inside a rectangle of an image.
inline int countColour(const QImage &image, long bgr, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    area &= image.rect();
    const QRgb wanted = pixelFromWin(bgr);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) | 0xFF000000u) == wanted;
    return count;
}

// The right-most column (or -1) holding a pixel of that colour inside the area.
inline int rightmostColour(const QImage &image, long bgr, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    area &= image.rect();
    const QRgb wanted = pixelFromWin(bgr);
    int right = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == wanted)
                right = std::max(right, x);
    return right;
}

// The left-most column (or a large number) holding a pixel of that colour inside the area.
inline int leftmostColour(const QImage &image, long bgr, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    area &= image.rect();
    const QRgb wanted = pixelFromWin(bgr);
    int left = 1 << 30;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == wanted)
                left = std::min(left, x);
    return left;
}
