/*
 * Turns absolute millisecond times into the delta times a SmfTrack takes: each call converts its
 * time against the latest time written so far, passes the event on and returns itself so calls
 * chain. Calls are meant to come in time order.
 */
#pragma once

#include "support/SmfWriter.h"

// Writes a track's events at absolute times. With TimedTrack::Division ticks a quarter and
// the default tempo (120 bpm), a tick is a millisecond, so times are in ms.
class TimedTrack {
public:
    // At 120 bpm a quarter lasts 500 ms, so 500 ticks a quarter make each tick 1 ms.
    static constexpr quint16 Division = 500;

    explicit TimedTrack(SmfTrack &track) : m_track(track) {}

    TimedTrack &noteOn(quint32 ms, int channel, int key, int velocity)
    {
        m_track.noteOn(delta(ms), channel, key, velocity);
        return *this;
    }
    TimedTrack &noteOff(quint32 ms, int channel, int key)
    {
        m_track.noteOff(delta(ms), channel, key);
        return *this;
    }
    TimedTrack &controlChange(quint32 ms, int channel, int controller, int value)
    {
        m_track.controlChange(delta(ms), channel, controller, value);
        return *this;
    }
    TimedTrack &programChange(quint32 ms, int channel, int program)
    {
        m_track.programChange(delta(ms), channel, program);
        return *this;
    }
    TimedTrack &meta(quint32 ms, quint8 type, const QByteArray &data)
    {
        m_track.meta(delta(ms), type, data);
        return *this;
    }
    TimedTrack &text(quint32 ms, const QByteArray &text) { return meta(ms, 0x01, text); }
    TimedTrack &lyric(quint32 ms, const QByteArray &text) { return meta(ms, 0x05, text); }
    TimedTrack &marker(quint32 ms, const QByteArray &text) { return meta(ms, 0x06, text); }
    TimedTrack &sysEx(quint32 ms, const QByteArray &data)
    {
        m_track.sysEx(delta(ms), data);
        return *this;
    }

private:
    quint32 delta(quint32 ms)
    {
        // Worked: noteOn at 100 then noteOff at 350 give deltas 100 and 250; a later text at 200
        // gives 0, placing it at 350, and m_last stays 350.
        const quint32 d = ms >= m_last ? ms - m_last : 0;
        m_last = std::max(ms, m_last);
        return d;
    }

    SmfTrack &m_track;
    quint32 m_last = 0;
};
