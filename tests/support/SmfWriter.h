#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <deque>
#include <optional>

// One track of an SmfWriter file. Every event takes its delta time in ticks from the
// previous event of the track. Channels are 0-based.
class SmfTrack {
public:
    SmfTrack &noteOn(quint32 delta, int channel, int key, int velocity);
    SmfTrack &noteOff(quint32 delta, int channel, int key, int velocity = 0);
    SmfTrack &controlChange(quint32 delta, int channel, int controller, int value);
    SmfTrack &programChange(quint32 delta, int channel, int program);
    SmfTrack &pitchBend(quint32 delta, int channel, int value14);
    // Any channel message: one data byte for Cn and Dn, two otherwise.
    SmfTrack &channelMessage(quint32 delta, quint8 status, quint8 data1, quint8 data2 = 0);

    // F0 <length> data: `data` is what follows F0, its closing F7 included.
    SmfTrack &sysEx(quint32 delta, const QByteArray &data);
    // F7 <length> data: an escape or continuation packet.
    SmfTrack &sysExEscape(quint32 delta, const QByteArray &data);

    SmfTrack &meta(quint32 delta, quint8 type, const QByteArray &data);
    SmfTrack &text(quint32 delta, const QByteArray &text) { return meta(delta, 0x01, text); }
    SmfTrack &trackName(quint32 delta, const QByteArray &name) { return meta(delta, 0x03, name); }
    SmfTrack &lyric(quint32 delta, const QByteArray &text) { return meta(delta, 0x05, text); }
    SmfTrack &marker(quint32 delta, const QByteArray &text) { return meta(delta, 0x06, text); }
    SmfTrack &tempo(quint32 delta, quint32 microsPerQuarter);
    // Denominator as a note value (4 = quarter, 8 = eighth).
    SmfTrack &timeSignature(quint32 delta, int numerator, int denominator, int clocks = 24,
                            int thirtySeconds = 8);
    // `sharpsFlats` negative for flats; `minor` 0 or 1.
    SmfTrack &keySignature(quint32 delta, int sharpsFlats, int minor);
    // Written at the end of the track on its own unless the track already has one or
    // withoutEndOfTrack() was called.
    SmfTrack &endOfTrack(quint32 delta = 0);
    SmfTrack &withoutEndOfTrack();

    // Bytes written into the track data as they stand (no delta time added), for odd files.
    SmfTrack &raw(const QByteArray &bytes);
    // Writes `length` into the chunk header in place of the real data length.
    SmfTrack &declareLength(quint32 length);

    // The track chunk, "MTrk" header included.
    QByteArray toChunk(bool runningStatus) const;

private:
    struct Event {
        enum Kind { Channel, Meta, SysEx, SysExEscape, Raw } kind;
        quint32 delta = 0;
        quint8 status = 0;
        quint8 type = 0;
        QByteArray bytes;
    };
    SmfTrack &add(Event event);

    QList<Event> m_events;
    bool m_ended = false;
    bool m_autoEnd = true;
    std::optional<quint32> m_declaredLength;
};

// Writes a Standard MIDI File in memory for tests and tools: header, tracks and, optionally,
// running status and the RIFF "RMID" wrapper.
class SmfWriter {
public:
    explicit SmfWriter(int format = 1, quint16 division = 480);

    // The new track; the reference stays valid while the writer lives.
    SmfTrack &addTrack();
    SmfTrack &track(int index) { return m_tracks[index]; }
    int trackCount() const { return int(m_tracks.size()); }

    SmfWriter &setRunningStatus(bool on);
    SmfWriter &setRmid(bool on);
    // Writes `count` as the header's track count in place of the real one.
    SmfWriter &declareTrackCount(quint16 count);
    // Appends a chunk with any id after the tracks.
    SmfWriter &addChunk(const QByteArray &id, const QByteArray &data);

    QByteArray toBytes() const;
    bool writeFile(const QString &path) const;

    // A big-endian variable-length number as written in a file.
    static QByteArray varLen(quint32 value);

private:
    int m_format;
    quint16 m_division;
    bool m_runningStatus = false;
    bool m_rmid = false;
    std::optional<quint16> m_declaredTracks;
    std::deque<SmfTrack> m_tracks; // references stay valid as tracks are added
    QByteArray m_extraChunks;
};
