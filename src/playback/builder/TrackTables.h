#pragma once

#include <QtGlobal>

#include <array>

// The header's per-track counts and text sizes of text events (meta type 1) and lyric
// events (type 5), for tracks 1..40. Other tracks count as holding none.
struct TrackTables {
    static constexpr int MaxTrack = 40;
    using Table = std::array<qint32, MaxTrack + 1>;

    Table TextCount{};
    Table LyricCount{};
    Table TextSize{};
    Table LyricSize{};

    qint32 TrackTextCount(int t) const { return value(TextCount, t); }
    qint32 TrackLyricCount(int t) const { return value(LyricCount, t); }
    qint32 TrackTextSize(int t) const { return value(TextSize, t); }
    qint32 TrackLyricSize(int t) const { return value(LyricSize, t); }

private:
    static qint32 value(const Table &table, int t)
    {
        return t >= 1 && t <= MaxTrack ? table[size_t(t)] : 0;
    }
};
