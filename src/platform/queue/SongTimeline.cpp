/*
 * Converts between song and clock time through an integer ratio num/den set from the tempo,
 * re-anchoring at each tempo change so the position carries over unchanged.
 */
#include "platform/queue/SongTimeline.h"

#include <algorithm>

namespace {
// Floor and ceiling division for a positive divisor.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Rounds toward negative infinity: -7 / 2 gives -4, where C++ division gives -3.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
std::int64_t ceilDiv(std::int64_t a, std::int64_t b)
{
    return -floorDiv(-a, b);
}
} // namespace

void SongTimeline::anchor(std::int64_t songUs, ClockMicros clockNow)
{
    m_songUs = songUs;
    m_clock = clockNow;
}

void SongTimeline::setTempo(int percent, ClockMicros clockNow)
{
    // The position is read under the old ratio before it changes, so songAt(clockNow) stays the
    // same afterwards.
    const std::int64_t song = songAt(clockNow);
    m_percent = std::clamp(percent, -100, 100);
    if (m_percent > 0) {
        m_num = 200 - m_percent;
        m_den = 200;
    } else {
        m_num = 100 - m_percent;
        m_den = 100;
    }
    anchor(song, clockNow);
}

std::int64_t SongTimeline::songAt(ClockMicros clock) const
{
    return m_songUs + floorDiv((clock - m_clock) * m_den, m_num);
}

ClockMicros SongTimeline::clockAt(std::int64_t songUs) const
{
    return m_clock + ceilDiv((songUs - m_songUs) * m_num, m_den);
}
