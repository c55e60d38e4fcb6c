/*
 * Builds a Standard MIDI File byte by byte for tests. Each SmfTrack keeps its events in call order
 * and turns them into an "MTrk" chunk only when toChunk() is called, so running status, the
 * automatic end of track and a declared length all apply at that point. SmfWriter writes the
 * "MThd" header, then each track's chunk in order, then any extra chunks, and can wrap the result
 * in a RIFF "RMID" container. writeFile() writes that same toBytes() output to disk.
 */
#include "support/SmfWriter.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Writes the low `bytes` bytes of `value`, most significant first, and drops any higher bytes: 480
// with 2 bytes gives 01 E0.
void appendBigEndian(QByteArray &out, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// Always four bytes, least significant first, as RIFF sizes are stored.
void appendLittleEndian(QByteArray &out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

SmfTrack &SmfTrack::add(Event event)
{
    m_events.append(std::move(event));
    return *this;
}

SmfTrack &SmfTrack::channelMessage(quint32 delta, quint8 status, quint8 data1, quint8 data2)
{
    QByteArray data(1, char(data1));
    // Program change (Cn) and channel pressure (Dn) carry one data byte, so `data2` is dropped for
    // them.
    const quint8 kind = status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0)
        data.append(char(data2));
    return add({Event::Channel, delta, status, 0, data});
}

SmfTrack &SmfTrack::noteOn(quint32 delta, int channel, int key, int velocity)
{
    return channelMessage(delta, quint8(0x90 | channel), quint8(key), quint8(velocity));
}

SmfTrack &SmfTrack::noteOff(quint32 delta, int channel, int key, int velocity)
{
    return channelMessage(delta, quint8(0x80 | channel), quint8(key), quint8(velocity));
}

SmfTrack &SmfTrack::controlChange(quint32 delta, int channel, int controller, int value)
{
    return channelMessage(delta, quint8(0xB0 | channel), quint8(controller), quint8(value));
}

SmfTrack &SmfTrack::programChange(quint32 delta, int channel, int program)
{
    return channelMessage(delta, quint8(0xC0 | channel), quint8(program));
}

SmfTrack &SmfTrack::pitchBend(quint32 delta, int channel, int value14)
{
    // The 14-bit value goes out low 7 bits first, then high 7 bits: 8192 gives 00 40.
    return channelMessage(delta, quint8(0xE0 | channel), quint8(value14 & 0x7F),
                          quint8((value14 >> 7) & 0x7F));
}

SmfTrack &SmfTrack::sysEx(quint32 delta, const QByteArray &data)
{
    return add({Event::SysEx, delta, 0xF0, 0, data});
}

SmfTrack &SmfTrack::sysExEscape(quint32 delta, const QByteArray &data)
{
    return add({Event::SysExEscape, delta, 0xF7, 0, data});
}

SmfTrack &SmfTrack::meta(quint32 delta, quint8 type, const QByteArray &data)
{
    // Any end-of-track meta counts, wherever it falls in the track, and it stops toChunk() from
    // adding one of its own.
    if (type == 0x2F)
        m_ended = true;
    return add({Event::Meta, delta, 0xFF, type, data});
}

SmfTrack &SmfTrack::tempo(quint32 delta, quint32 microsPerQuarter)
{
    QByteArray data;
    appendBigEndian(data, microsPerQuarter, 3);
    return meta(delta, 0x51, data);
}

SmfTrack &SmfTrack::timeSignature(quint32 delta, int numerator, int denominator, int clocks,
                                  int thirtySeconds)
{
    // The smallest power of two that is not below the denominator: 8 gives 3, and 6 also gives 3.
    int power = 0;
    while ((1 << power) < denominator)
        ++power;
    QByteArray data;
    data.append(char(numerator))
        .append(char(power))
        .append(char(clocks))
        .append(char(thirtySeconds));
    return meta(delta, 0x58, data);
}

SmfTrack &SmfTrack::keySignature(quint32 delta, int sharpsFlats, int minor)
{
    QByteArray data;
    // The cast to qint8 stores flats in two's complement: -2 is written as FE.
    data.append(char(qint8(sharpsFlats))).append(char(minor));
    return meta(delta, 0x59, data);
}

SmfTrack &SmfTrack::endOfTrack(quint32 delta)
{
    return meta(delta, 0x2F, {});
}

SmfTrack &SmfTrack::withoutEndOfTrack()
{
    m_autoEnd = false;
    return *this;
}

SmfTrack &SmfTrack::raw(const QByteArray &bytes)
{
    // Raw bytes get no delta time and leave the running status of the events around them as it
    // was.
    return add({Event::Raw, 0, 0, 0, bytes});
}

SmfTrack &SmfTrack::declareLength(quint32 length)
{
    m_declaredLength = length;
    return *this;
}

QByteArray SmfTrack::toChunk(bool runningStatus) const
{
    QByteArray data;
    quint8 running = 0;
    for (const Event &e : m_events) {
        if (e.kind == Event::Raw) {
            data.append(e.bytes);
            continue;
        }
        data.append(SmfWriter::varLen(e.delta));
        switch (e.kind) {
        case Event::Channel:
            // With running status on, the status byte is left out when it equals the last channel
            // status: two note-ons on channel 0 write 90 only once.
            if (!runningStatus || e.status != running)
                data.append(char(e.status));
            running = e.status;
            data.append(e.bytes);
            break;
        case Event::Meta:
            data.append(char(0xFF)).append(char(e.type));
            data.append(SmfWriter::varLen(quint32(e.bytes.size()))).append(e.bytes);
            running = 0; // meta and System Exclusive events end running status
            break;
        case Event::SysEx:
        case Event::SysExEscape:
            data.append(char(e.status));
            data.append(SmfWriter::varLen(quint32(e.bytes.size()))).append(e.bytes);
            running = 0;
            break;
        case Event::Raw:
            break;
        }
    }
    // Delta 0 followed by FF 2F 00, added unless the track already ended or withoutEndOfTrack()
    // was called.
    if (!m_ended && m_autoEnd)
        data.append(SmfWriter::varLen(0)).append("\xFF\x2F\x00", 3);

    QByteArray chunk("MTrk");
    // A declared length only changes the header. All event data is still written, so the header
    // can disagree with the bytes that follow it.
    appendBigEndian(chunk, m_declaredLength.value_or(quint32(data.size())), 4);
    return chunk + data;
}

SmfWriter::SmfWriter(int format, quint16 division) : m_format(format), m_division(division) {}

SmfTrack &SmfWriter::addTrack()
{
    m_tracks.emplace_back();
    return m_tracks.back();
}

SmfWriter &SmfWriter::setRunningStatus(bool on)
{
    m_runningStatus = on;
    return *this;
}

SmfWriter &SmfWriter::setRmid(bool on)
{
    m_rmid = on;
    return *this;
}

SmfWriter &SmfWriter::declareTrackCount(quint16 count)
{
    m_declaredTracks = count;
    return *this;
}

SmfWriter &SmfWriter::addChunk(const QByteArray &id, const QByteArray &data)
{
    // The id is cut to four bytes but never padded, so a shorter id shifts the size field that
    // follows it.
    m_extraChunks.append(id.left(4));
    appendBigEndian(m_extraChunks, quint32(data.size()), 4);
    m_extraChunks.append(data);
    return *this;
}

QByteArray SmfWriter::varLen(quint32 value)
{
    // Seven bits per byte, with the top bit set on every byte except the last: 480 gives 83 60, 0
    // gives 00, and 0x0FFFFFFF gives FF FF FF 7F.
    QByteArray out(1, char(value & 0x7F));
    while (value >>= 7)
        out.prepend(char(0x80 | (value & 0x7F)));
    return out;
}

QByteArray SmfWriter::toBytes() const
{
    QByteArray smf("MThd");
    appendBigEndian(smf, 6, 4);
    appendBigEndian(smf, quint32(m_format), 2);
    // A declared count takes the place of the real number of tracks, which are all written
    // regardless.
    appendBigEndian(smf, m_declaredTracks.value_or(quint16(m_tracks.size())), 2);
    appendBigEndian(smf, m_division, 2);
    for (const SmfTrack &t : m_tracks)
        smf.append(t.toChunk(m_runningStatus));
    smf.append(m_extraChunks);
    if (!m_rmid)
        return smf;

    // RIFF "RMID": one "data" chunk holding the file, padded to an even length.
    QByteArray data("data");
    // The "data" size is that of the file without the pad byte; the RIFF size adds 4 for "RMID".
    appendLittleEndian(data, quint32(smf.size()));
    data.append(smf);
    if (smf.size() % 2)
        data.append('\0');
    QByteArray riff("RIFF");
    appendLittleEndian(riff, quint32(4 + data.size()));
    return riff + "RMID" + data;
}

bool SmfWriter::writeFile(const QString &path) const
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed write
    // leaves the old file and returns false.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(toBytes());
    return file.commit();
}
