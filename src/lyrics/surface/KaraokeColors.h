#pragma once

#include <QColor>

// Colours as the settings hold them: a Windows colour value &H00BBGGRR (255 is pure red).
QColor colorFromWin(long bgr);
long winFromColor(const QColor &color);
// The same value as the 32-bit pixel a QImage of Format_RGB32 stores.
unsigned pixelFromWin(long bgr);

// The sixteen-colour palette by index 0..15 (12 light red, 14 light yellow, 10 light green),
// as Windows colour values; an index outside 0..15 gives black.
long QBColor(int index);
