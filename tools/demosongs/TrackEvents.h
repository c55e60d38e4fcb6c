#pragma once

#include <QByteArray>
#include <QList>

class SmfTrack;

// Events of one track placed at absolute ticks in any order; written out sorted, with the
// delta times a file needs. At the same tick note-offs come before everything else and
// note-ons last, so a note struck again at once is not cut short by its own end.
class TrackEvents {
public:
    void trackName(int tick, const QByteArray &name) { meta(tick, 0x03, name); }
    void text(int tick, const QByteArray &text) { meta(tick, 0x01, text); }
    void marker(int tick, const QByteArray &text) { meta(tick, 0x06, text); }
    void meta(int tick, int type, const QByteArray &data);
    void controlChange(int tick, int channel, int controller, int value);
    void programChange(int tick, int channel, int program);
    // A note from `tick` for `length` ticks.
    void note(int tick, int length, int channel, int key, int velocity);

    // Writes the events and an end of track at `endTick` (or after the last event).
    void writeTo(SmfTrack &track, int endTick) const;

private:
    enum Order { NoteOff, Setting, NoteOn };
    struct Event {
        int tick;
        Order order;
        int sequence; // keeps the order events were added in among equals
        bool isMeta;
        quint8 status; // channel message status, or the meta type
        QByteArray data;
    };
    void add(int tick, Order order, bool isMeta, quint8 status, QByteArray data);

    QList<Event> m_events;
};
