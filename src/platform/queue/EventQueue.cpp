/*
 * Holds the song's events sorted by song time, with a cursor at the next to play. insert reports
 * where an event lands against the cursor. seek and rewindAfter move the cursor by binary search,
 * which needs that order. chase rebuilds channel state from the events behind the cursor.
 */
#include "platform/queue/EventQueue.h"

#include "platform/queue/MidiCodes.h"

#include <algorithm>
#include <map>

void EventQueue::clear()
{
    m_events.clear();
    m_next = 0;
}

void EventQueue::reserve(std::size_t count)
{
    // The count is the song's message count: a hint, capped so a wild value costs nothing.
    m_events.reserve(std::min<std::size_t>(count, 1u << 20));
}

EventQueue::Place EventQueue::insert(const OutputEvent &event)
{
    // upper_bound finds the first strictly later event, so equal times keep queue order: inserting
    // 20 into 10, 20, 20, 30 lands at index 3.
    auto later = [](std::int32_t t, const OutputEvent &e) { return t < e.time; };
    auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time, later);
    const std::size_t index = std::size_t(at - m_events.begin());
    m_events.insert(index, event);
    // An event placed before the cursor pushes the next one up a slot, so the cursor follows it.
    if (index < m_next) {
        ++m_next;
        return Place::Behind;
    }
    return index == m_next ? Place::Next : Place::Later;
}

void EventQueue::seek(std::int32_t songMs)
{
    auto earlier = [](const OutputEvent &e, std::int32_t t) { return e.time < t; };
    auto at = std::lower_bound(m_events.begin(), m_events.end(), songMs, earlier);
    m_next = std::size_t(at - m_events.begin());
}

void EventQueue::rewindAfter(std::int64_t songUs)
{
    auto later = [](std::int64_t us, const OutputEvent &e) {
        // Event times are in ms: songUs 20500 against times 20 and 21 stops at the first 21 ms
        // event.
        return us < std::int64_t(e.time) * 1000;
    };
    auto at = std::upper_bound(m_events.begin(), m_events.end(), songUs, later);
    // The cursor only ever moves back here, never forward.
    m_next = std::min(m_next, std::size_t(at - m_events.begin()));
}

std::vector<ShortMessage> EventQueue::chase() const
{
    // Key: channel, kind (0 controller, 1 program, 2 pitch bend), controller number.
    // Value: index of the last occurrence and the message.
    std::map<int, std::pair<std::size_t, ShortMessage>> last;
    for (std::size_t i = 0; i < m_next; ++i) {
        const OutputEvent &e = m_events[i];
        const ShortMessage m{e.status, std::uint8_t(e.data1 & Midi::DataMask),
                             std::uint8_t(e.data2 & Midi::DataMask)};
        // Keys hold the channel from bit 16, the kind from bit 8 and the controller below; channel
        // 3 volume is 3 << 16 | 7.
        const int ch = m.channel();
        switch (Midi::kindOf(e.status)) {
        case Midi::ControlChange:
            // The loop starts at 1, so bank select MSB (0) survives; the line after it drops the
            // channel's pitch bend too.
            if (m.data1 == Midi::ResetAllControllers) {
                // Reset all controllers: what came before it no longer holds (banks do).
                for (int c = 1; c < 128; ++c)
                    if (c != Midi::BankSelectLsb)
                        last.erase(ch << 16 | c);
                last.erase(ch << 16 | 2 << 8);
            } else if (m.data1 < Midi::FirstChannelMode) {
                last[ch << 16 | m.data1] = {i, m};
            }
            break;
        case Midi::ProgramChange:
            last[ch << 16 | 1 << 8] = {i, m};
            break;
        case Midi::PitchBend:
            last[ch << 16 | 2 << 8] = {i, m};
            break;
        default:
            break;
        }
    }
    std::vector<std::pair<std::size_t, ShortMessage>> ordered;
    for (const auto &[key, entry] : last)
        ordered.push_back(entry);
    // Indices are unique, so this puts the replay in order of last occurrence rather than map key
    // order.
    std::sort(ordered.begin(), ordered.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<ShortMessage> out;
    for (const auto &[index, m] : ordered)
        out.push_back(m);
    return out;
}
