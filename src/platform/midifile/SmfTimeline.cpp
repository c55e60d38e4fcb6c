#include "platform/midifile/SmfTimeline.h"

#include "platform/queue/MidiCodes.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint64_t MaxTimeMs = 0x7FFFFFFF; // the record's time is a signed 32-bit Long

// Song time in ms. With ticks per quarter note, the time of a tick is the sum over tempo
// segments of ticks x microseconds per quarter; it is kept exact (in us x ticks per quarter)
// and rounded once per message, so long songs gather no rounding drift. With an SMPTE
// division, ticks are a fixed fraction of a second and tempo events change nothing.
class TempoClock {
public:
    explicit TempoClock(uint16_t division)
    {
        if (division & 0x8000) {
            const int fps = -int(int8_t(division >> 8));
            const uint64_t resolution = division & 0xFF;
            m_smpte = true;
            // 29 stands for 29.97 frames a second (30000/1001).
            m_rateNum = (fps == 29 ? 30000 : uint64_t(fps)) * resolution;
            m_rateDen = fps == 29 ? 1001 : 1;
            m_ticksPerQuarter = std::max<uint64_t>(1, m_rateNum / m_rateDen / 2);
        } else {
            m_ticksPerQuarter = division;
        }
    }

    // Ticks of a quarter note (for an SMPTE division: of half a second).
    uint64_t ticksPerQuarter() const { return m_ticksPerQuarter; }

    // `tick` never goes back between calls.
    uint32_t msAt(uint32_t tick) const
    {
        uint64_t ms;
        if (m_smpte) {
            ms = uint64_t(tick) * 1000 * m_rateDen;
            ms = (ms + m_rateNum / 2) / m_rateNum;
        } else {
            const uint64_t scaled = scaledAt(tick);
            const uint64_t unit = m_ticksPerQuarter * 1000;
            ms = (scaled + unit / 2) / unit;
        }
        return uint32_t(std::min(ms, MaxTimeMs));
    }

    void setTempo(uint32_t tick, uint32_t microsPerQuarter)
    {
        m_segmentStart = scaledAt(tick);
        m_segmentTick = tick;
        m_tempo = microsPerQuarter;
    }

private:
    // Ticks stay below 2^32 and tempos below 2^24, so this fits in 64 bits.
    uint64_t scaledAt(uint32_t tick) const
    {
        return m_segmentStart + uint64_t(tick - m_segmentTick) * m_tempo;
    }

    bool m_smpte = false;
    uint64_t m_rateNum = 1, m_rateDen = 1; // SMPTE ticks a second, as a fraction
    uint64_t m_ticksPerQuarter = 1;
    uint64_t m_segmentStart = 0; // us x ticks per quarter at m_segmentTick
    uint32_t m_segmentTick = 0;
    uint32_t m_tempo = 500000; // 120 beats a minute until the first tempo event
};

// Bar, beat and tick from the time signatures. A signature that comes in the middle of a bar
// starts a new bar.
class BarCounter {
public:
    explicit BarCounter(uint64_t ticksPerQuarter) : m_ticksPerQuarter(ticksPerQuarter)
    {
        m_ticksPerBeat = ticksPerQuarter;
    }

    void setSignature(uint32_t tick, uint8_t numerator, uint8_t denominatorPower)
    {
        const uint64_t elapsed = tick - m_segmentTick;
        const uint64_t barTicks = m_ticksPerBeat * m_beatsPerBar;
        m_segmentBar += elapsed / barTicks + (elapsed % barTicks ? 1 : 0);
        m_segmentTick = tick;
        m_beatsPerBar = std::max<uint32_t>(1, numerator);
        const unsigned shift = std::min<unsigned>(denominatorPower, 63);
        m_ticksPerBeat = std::max<uint64_t>(1, (m_ticksPerQuarter * 4) >> shift);
    }

    void place(SmfMessage &m) const
    {
        const uint64_t elapsed = m.tick - m_segmentTick;
        const uint64_t beats = elapsed / m_ticksPerBeat;
        const uint64_t bar = m_segmentBar + beats / m_beatsPerBar + 1;
        m.bar = uint32_t(std::min<uint64_t>(bar, std::numeric_limits<uint32_t>::max()));
        m.beat = uint16_t(beats % m_beatsPerBar + 1);
        m.tickInBeat = uint16_t(std::min<uint64_t>(elapsed % m_ticksPerBeat, 0xFFFF));
    }

private:
    uint64_t m_ticksPerQuarter;
    uint64_t m_ticksPerBeat;
    uint32_t m_beatsPerBar = 4;
    uint32_t m_segmentTick = 0;
    uint64_t m_segmentBar = 0; // bars before m_segmentTick
};

} // namespace

void SmfTimeline::apply(SmfSong &song, uint16_t division)
{
    TempoClock clock(division);
    BarCounter bars(clock.ticksPerQuarter());
    for (SmfMessage &m : song.messages) {
        m.timeMs = clock.msAt(m.tick);
        if (m.status == Midi::MetaEvent) {
            const uint8_t *d = song.data(m);
            if (m.data1 == Midi::MetaTempo && m.dataLength >= 3)
                clock.setTempo(m.tick, uint32_t(d[0]) << 16 | uint32_t(d[1]) << 8 | d[2]);
            else if (m.data1 == Midi::MetaTimeSignature && m.dataLength >= 2)
                bars.setSignature(m.tick, d[0], d[1]);
        }
        bars.place(m);
    }
}
