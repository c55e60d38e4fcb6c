/*
 * Converts between Windows colour values (red in the low byte), QColor and RGB32 pixels, and maps
 * an index 0..15 of the sixteen-colour palette to a Windows colour value.
 */
#include "lyrics/surface/KaraokeColors.h"

#include <array>

QColor colorFromWin(long bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

long winFromColor(const QColor &color)
{
    return long(color.red()) | (long(color.green()) << 8) | (long(color.blue()) << 16);
}

unsigned pixelFromWin(long bgr)
{
    // Red and blue swap places: the low byte moves to bits 16..23, green stays, and the third byte
    // drops to the low byte, all made opaque; 0x0000FF becomes 0xFFFF0000.
    return 0xFF000000u | (unsigned(bgr & 0xFF) << 16) | (unsigned(bgr & 0xFF00)) |
           (unsigned(bgr >> 16) & 0xFFu);
}

long QBColor(int index)
{
    static constexpr std::array<long, 16> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (index < 0 || index > 15)
        return 0;
    return palette[std::size_t(index)];
}
