/*
 * Reads and writes the second lyrics window's place in the settings file's KaraokeWindow section
 * and picks a first place when none is stored. It also follows a mouse drag of the window. Each
 * read and write opens the settings file anew. WindowDrag must get press before move gives
 * offsets, and after release, move returns nothing.
 */
#include "lyrics/window/KaraokeWindowPosition.h"

#include "platform/IniFile.h"

#include <algorithm>
#include <utility>

namespace {
const QString Section = QStringLiteral("KaraokeWindow");
}

KaraokeWindowPosition::KaraokeWindowPosition(QString settingsFile) : m_file(std::move(settingsFile))
{
}

KaraokeWindowPlace KaraokeWindowPosition::read(qint32 screenWidthTwips) const
{
    const IniFile ini(m_file);
    KaraokeWindowPlace place;
    place.X = ini.readLong(Section, "X", 0);
    place.Y = ini.readLong(Section, "Y", 0);
    place.W = ini.readLong(Section, "W", screenWidthTwips);
    // Only W is clamped; X, Y and State are taken as stored.
    if (place.W < MinWidth)
        place.W = MinWidth;
    place.State = ini.readLong(Section, "State", 0);
    return place;
}

bool KaraokeWindowPosition::hasPlace() const
{
    const IniFile ini(m_file);
    for (const char *key : {"X", "Y", "W", "State"})
        if (ini.hasKey(Section, QString::fromLatin1(key)))
            return true;
    return false;
}

KaraokeWindowPlace KaraokeWindowPosition::firstPlace(const QRect &ownScreen,
                                                     const std::optional<QRect> &otherScreen,
                                                     int height)
{
    // 15 twips to a pixel.
    constexpr qint32 Px = 15;
    KaraokeWindowPlace place;
    if (otherScreen) {
        place.X = otherScreen->x() * Px;
        place.Y = otherScreen->y() * Px;
        place.W = otherScreen->width() * Px;
        place.State = Maximised;
        return place;
    }
    // A 1920-pixel-wide screen at x 0 gives a 1280-pixel window 320 pixels in, so X is 4800 twips
    // and W is 19200.
    const int width = ownScreen.width() * 2 / 3;
    place.X = (ownScreen.x() + (ownScreen.width() - width) / 2) * Px;
    // A window taller than the screen is put at the screen's top, not above it.
    place.Y = (ownScreen.y() + std::max(0, (ownScreen.height() - height) / 2)) * Px;
    place.W = std::max(width * Px, MinWidth);
    return place;
}

bool KaraokeWindowPosition::write(const KaraokeWindowPlace &place) const
{
    // One save for the whole place: a drag writes it at every step.
    QList<IniFile::KeyValue> values{{"State", QString::number(place.State)}};
    if (place.State != Maximised)
        values << IniFile::KeyValue{"X", QString::number(place.X)}
               << IniFile::KeyValue{"Y", QString::number(place.Y)}
               << IniFile::KeyValue{"W", QString::number(place.W)};
    return IniFile(m_file).writeStrings(Section, values);
}

std::optional<qint32> KaraokeWindowPosition::narrowed(qint32 width, qint32 screenWidthTwips)
{
    // A width equal to or narrower than the screen needs no change and gives nothing.
    if (width > screenWidthTwips)
        return screenWidthTwips;
    return std::nullopt;
}

void WindowDrag::press(qint32 x, qint32 y)
{
    m_dragging = true;
    m_x = x;
    m_y = y;
}

std::optional<WindowDrag::Offset> WindowDrag::move(qint32 x, qint32 y, int deadBand)
{
    if (!m_dragging)
        return std::nullopt;
    // The last position is updated even for a move inside the dead band, so small moves never add
    // up. Steps of 30 twips against the band of 60 never move the window.
    const Offset offset{x - m_x, y - m_y};
    m_x = x;
    m_y = y;
    // A move of exactly the dead band still stays; with WordBoxDeadBand 0, any nonzero move
    // counts.
    if (offset.dx < -deadBand || offset.dx > deadBand || offset.dy < -deadBand ||
        offset.dy > deadBand)
        return offset;
    return std::nullopt;
}
