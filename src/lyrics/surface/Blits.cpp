#include "lyrics/surface/Blits.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

QRgb *row(QImage &image, int y)
{
    return reinterpret_cast<QRgb *>(image.scanLine(y));
}
const QRgb *row(const QImage &image, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y));
}

} // namespace

void bitBlt(QImage &dst, int dx, int dy, int w, int h, const QImage &src, int sx, int sy)
{
    stretchBlt(dst, dx, dy, w, h, src, sx, sy, w, h);
}

void stretchBlt(QImage &dst, int dx, int dy, int dw, int dh, const QImage &src, int sx, int sy,
                int sw, int sh)
{
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || dst.isNull() || src.isNull())
        return;
    const int x0 = std::max(0, -dx), x1 = std::min(dw, dst.width() - dx);
    const int y0 = std::max(0, -dy), y1 = std::min(dh, dst.height() - dy);
    if (x0 >= x1 || y0 >= y1)
        return;
    // Source column of each destination column, computed once per copy. They rise with x, so
    // those inside the source form one run [first, last).
    const int srcWidth = src.width(), srcHeight = src.height();
    std::vector<int> columns(std::size_t(x1 - x0));
    int first = x1, last = x0;
    for (int x = x0; x < x1; ++x) {
        const int srcX = sx + int((long long)x * sw / dw);
        columns[std::size_t(x - x0)] = srcX;
        if (srcX >= 0 && srcX < srcWidth) {
            first = std::min(first, x);
            last = x + 1;
        }
    }
    if (first >= last)
        return;
    const bool sameImage = &dst == &src;
    // Without a horizontal stretch inside the source, a row is one plain copy.
    const bool plainRows = sw == dw && sx + x0 >= 0 && sx + x1 <= srcWidth;
    std::vector<QRgb> buffer;
    int lastSrcY = -1;
    const QRgb *lastOut = nullptr;
    for (int y = y0; y < y1; ++y) {
        const int srcY = sy + int((long long)y * sh / dh);
        if (srcY < 0 || srcY >= srcHeight)
            continue;
        QRgb *out = row(dst, dy + y) + dx;
        // A row stretched from the same source row as the one above is a copy of that one.
        if (srcY == lastSrcY && !sameImage) {
            std::memcpy(out + first, lastOut + first, std::size_t(last - first) * sizeof(QRgb));
            lastOut = out;
            continue;
        }
        const QRgb *in = row(src, srcY);
        if (sameImage) {
            buffer.assign(in, in + srcWidth);
            in = buffer.data();
        }
        if (plainRows) {
            std::memmove(out + x0, in + sx + x0, std::size_t(x1 - x0) * sizeof(QRgb));
        } else {
            const int *column = columns.data();
            for (int x = first; x < last; ++x)
                out[x] = in[column[x - x0]];
        }
        lastSrcY = srcY;
        lastOut = out;
    }
}

void transparentBlt(QImage &dst, const QImage &back, const QImage &src, int left, int top,
                    int right, int bottom, int x, int y, unsigned keyPixel)
{
    const int w = right - left + 1, h = bottom - top + 1;
    if (w <= 0 || h <= 0)
        return;
    // Each pixel reads the background at its own place only, so back may be dst itself.
    const QImage &background = back;
    for (int j = 0; j < h; ++j) {
        const int sy = top + j, ty = y + j;
        if (sy < 0 || sy >= src.height() || ty < 0 || ty >= dst.height() ||
            ty >= background.height())
            continue;
        QRgb *out = row(dst, ty);
        const QRgb *in = row(src, sy);
        const QRgb *under = row(background, ty);
        for (int i = 0; i < w; ++i) {
            const int sx = left + i, tx = x + i;
            if (sx < 0 || sx >= src.width() || tx < 0 || tx >= dst.width() ||
                tx >= background.width())
                continue;
            out[tx] = (in[sx] | 0xFF000000u) == (keyPixel | 0xFF000000u) ? under[tx] : in[sx];
        }
    }
}
