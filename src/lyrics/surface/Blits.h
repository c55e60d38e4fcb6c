#pragma once

#include <QImage>

// Pixel copies between RGB32 images. Every rectangle is clipped to both images.

// A straight copy of w x h pixels from (sx, sy) of src to (dx, dy) of dst.
void bitBlt(QImage &dst, int dx, int dy, int w, int h, const QImage &src, int sx, int sy);

// Scales src's rectangle onto dst's, nearest neighbour, never smoothed, so a pixel of the
// source shows with exactly its colour.
void stretchBlt(QImage &dst, int dx, int dy, int dw, int dh, const QImage &src, int sx, int sy,
                int sw, int sh);

// Copies src's rectangle (left, top)-(right, bottom), both corners included, to (x, y) of
// dst over `back` read at the same place: a source pixel of exactly the key colour shows the
// background, every other pixel is opaque. dst and back may be the same image.
void transparentBlt(QImage &dst, const QImage &back, const QImage &src, int left, int top,
                    int right, int bottom, int x, int y, unsigned keyPixel);
