/*
 * Gathers one track's MIDI events at absolute ticks and writes them as a Standard MIDI File track.
 * Each adder tags an event with an order class and its position in the list. writeTo sorts a copy
 * by tick, then order, then position, and turns the absolute ticks into deltas.
 */
#include "TrackEvents.h"

#include "support/SmfWriter.h"

#include <algorithm>

void TrackEvents::add(int tick, Order order, bool isMeta, quint8 status, QByteArray data)
{
    // The sequence is the list size before appending, so it rises with each call. std::sort is not
    // stable; this number keeps equal events in call order.
    m_events.append({tick, order, int(m_events.size()), isMeta, status, std::move(data)});
}

void TrackEvents::meta(int tick, int type, const QByteArray &data)
{
    add(tick, Setting, true, quint8(type), data);
}

void TrackEvents::controlChange(int tick, int channel, int controller, int value)
{
    add(tick, Setting, false, quint8(0xB0 | channel),
        QByteArray(1, char(controller)) + char(value));
}

void TrackEvents::programChange(int tick, int channel, int program)
{
    add(tick, Setting, false, quint8(0xC0 | channel), QByteArray(1, char(program)));
}

void TrackEvents::note(int tick, int length, int channel, int key, int velocity)
{
    add(tick, NoteOn, false, quint8(0x90 | channel), QByteArray(1, char(key)) + char(velocity));
    // The note-off has velocity 0. For example, tick 960 with length 480 gives an off at 1440.
    add(tick + length, NoteOff, false, quint8(0x80 | channel), QByteArray(1, char(key)) + '\0');
}

void TrackEvents::writeTo(SmfTrack &track, int endTick) const
{
    QList<Event> events = m_events;
    std::sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        if (a.order != b.order)
            return a.order < b.order;
        return a.sequence < b.sequence;
    });
    int last = 0;
    for (const Event &e : events) {
        const quint32 delta = quint32(e.tick - last);
        last = e.tick;
        if (e.isMeta)
            track.meta(delta, e.status, e.data);
        else
            track.channelMessage(delta, e.status, quint8(e.data[0]),
                                 quint8(e.data.size() > 1 ? e.data[1] : 0));
    }
    // When endTick lies before the last event, the end of track follows that event with delta 0.
    track.endOfTrack(quint32(std::max(endTick, last) - last));
}
