#include "platform/midifile/SmfReader.h"

#include "platform/midifile/MidiFileCodes.h"
#include "platform/midifile/SmfTimeline.h"
#include "platform/queue/MidiCodes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

uint32_t bigEndian32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t bigEndian16(const uint8_t *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

uint32_t littleEndian32(const uint8_t *p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

bool hasId(const uint8_t *p, const char *id)
{
    return std::memcmp(p, id, 4) == 0;
}

// The bytes of the Standard MIDI File inside `bytes`: all of them, or the "data" chunk of a
// RIFF "RMID" file. False when an RMID file has no data chunk.
bool locateSmf(const uint8_t *bytes, size_t size, size_t &begin, size_t &end)
{
    begin = 0;
    end = size;
    if (size < 12 || !hasId(bytes, "RIFF") || !hasId(bytes + 8, "RMID"))
        return true;
    size_t pos = 12;
    while (size - pos >= 8) {
        const size_t length = littleEndian32(bytes + pos + 4);
        const size_t body = pos + 8;
        if (hasId(bytes + pos, "data")) {
            begin = body;
            end = body + std::min(length, size - body);
            return true;
        }
        if (length > size - body)
            break;
        pos = body + length + (length & 1); // RIFF chunks are padded to even lengths
        if (pos > size)
            break;
    }
    return false;
}

// Reads the events of track chunks into one list, one run per track.
class TrackParser {
public:
    TrackParser(const uint8_t *bytes, std::vector<SmfMessage> &out) : m_bytes(bytes), m_out(out) {}

    // Parses [begin, end) as track `track`. False when the message cap is passed.
    bool parse(size_t begin, size_t end, uint16_t track);

    int warning() const { return m_warning; }
    void warn(int code)
    {
        if (m_warning == 0)
            m_warning = code;
    }

private:
    // Reads a variable-length number; a damaged one ends the track and gives false.
    bool readNumber(size_t &pos, size_t end, uint32_t &value);
    // Ends the track with a warning; returns false so callers can `return stop(...)`.
    bool stop(int code)
    {
        warn(code);
        m_trackDamaged = true;
        return false;
    }
    bool push(SmfMessage m);
    bool readEvent(size_t &pos, size_t end);

    const uint8_t *m_bytes;
    std::vector<SmfMessage> &m_out;
    int m_warning = 0;
    bool m_overflow = false;

    // State of the track being read.
    uint32_t m_tick = 0;
    uint8_t m_running = 0;
    uint16_t m_track = 0;
    bool m_ended = false;
    bool m_trackDamaged = false;
};

bool TrackParser::readNumber(size_t &pos, size_t end, uint32_t &value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= end)
            return stop(MidiFileCode::TruncatedTrack);
        const uint8_t b = m_bytes[pos++];
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return stop(MidiFileCode::LongVariableNumber);
}

bool TrackParser::push(SmfMessage m)
{
    if (m_out.size() >= SmfReader::MaxMessages) {
        m_overflow = true;
        return false;
    }
    m.tick = m_tick;
    m.track = m_track;
    m_out.push_back(m);
    return true;
}

bool TrackParser::parse(size_t begin, size_t end, uint16_t track)
{
    m_tick = 0;
    m_running = 0;
    m_track = track;
    m_ended = false;
    m_trackDamaged = false;
    size_t pos = begin;
    while (pos < end && !m_ended) {
        if (!readEvent(pos, end))
            break;
    }
    if (m_overflow)
        return false;
    if (!m_ended && !m_trackDamaged)
        warn(MidiFileCode::MissingEndOfTrack);
    return true;
}

// Reads one event at `pos`; false ends the track (damage, end of track or message cap).
bool TrackParser::readEvent(size_t &pos, size_t end)
{
    uint32_t delta = 0;
    if (!readNumber(pos, end, delta))
        return false;
    m_tick = delta > UINT32_MAX - m_tick ? UINT32_MAX : m_tick + delta;
    if (pos >= end)
        return stop(MidiFileCode::TruncatedTrack);

    uint8_t status = m_bytes[pos];
    if (status < Midi::StatusBit) {
        // Running status; meta and System Exclusive events leave it alone, which reads
        // files that rely on it across them and changes nothing for files that don't.
        if (m_running == 0)
            return stop(MidiFileCode::RunningStatusMissing);
        status = m_running;
    } else {
        ++pos;
    }

    SmfMessage m;
    m.status = status;
    if (status < Midi::SysEx) {
        const size_t count = Midi::hasOneDataByte(status) ? 1 : 2;
        if (end - pos < count)
            return stop(MidiFileCode::TruncatedTrack);
        m.data1 = m_bytes[pos];
        m.data2 = count == 2 ? m_bytes[pos + 1] : 0;
        if ((m.data1 | m.data2) & Midi::StatusBit)
            return stop(MidiFileCode::UnexpectedByte);
        pos += count;
        m_running = status;
        return push(m);
    }

    if (status == Midi::MetaEvent) {
        if (pos >= end)
            return stop(MidiFileCode::TruncatedTrack);
        m.data1 = m_bytes[pos++];
    } else if (status == Midi::SysExEnd) {
        m.status = Midi::SysEx; // escape packets are delivered as System Exclusive too
    } else if (status != Midi::SysEx) {
        return stop(MidiFileCode::UnexpectedByte);
    }

    uint32_t length = 0;
    if (!readNumber(pos, end, length))
        return false;
    if (length > end - pos)
        return stop(MidiFileCode::TruncatedTrack);
    if (status == Midi::MetaEvent && m.data1 == Midi::MetaEndOfTrack) {
        m_ended = true; // structure only: never delivered
        return false;
    }
    m.dataOffset = uint32_t(pos);
    m.dataLength = length;
    pos += length;
    return push(m);
}

// Merges the per-track runs of `messages` (each sorted by tick, in track order) into play
// order. std::merge takes from the first range on ties, so equal ticks keep track order and,
// within a track, file order.
void mergeRuns(std::vector<SmfMessage> &messages, std::vector<size_t> runs,
               std::vector<SmfMessage> &buffer)
{
    if (runs.size() <= 2)
        return;
    buffer.resize(messages.size());
    const auto byTick = [](const SmfMessage &a, const SmfMessage &b) { return a.tick < b.tick; };
    while (runs.size() > 2) {
        std::vector<size_t> merged{0};
        for (size_t i = 0; i + 1 < runs.size(); i += 2) {
            const size_t a = runs[i], b = runs[i + 1];
            const size_t c = i + 2 < runs.size() ? runs[i + 2] : b;
            std::merge(messages.begin() + a, messages.begin() + b, messages.begin() + b,
                       messages.begin() + c, buffer.begin() + a, byTick);
            merged.push_back(c);
        }
        messages.swap(buffer);
        runs = std::move(merged);
    }
}

void fail(SmfSong &song, int code)
{
    song.messages.clear();
    song.messages.shrink_to_fit();
    song.code = code;
}

} // namespace

// Every message takes at least 2 bytes of the file (delta and one data byte), mostly 3 or
// more: reserving for a third of them spares the copies of a growing list.
size_t SmfReader::messagesReservedFor(size_t bytes)
{
    return std::min(MaxMessages, bytes / 3);
}

SmfSong SmfReader::read(const uint8_t *bytes, size_t size)
{
    SmfSong song;
    std::vector<SmfMessage> spare;
    read(bytes, size, song, spare);
    return song;
}

void SmfReader::read(const uint8_t *bytes, size_t size, SmfSong &song,
                     std::vector<SmfMessage> &spare)
{
    song.clear();
    song.bytes = bytes;
    if (size > MaxFileBytes)
        return fail(song, MidiFileCode::TooLarge);

    size_t begin = 0, end = 0;
    if (!locateSmf(bytes, size, begin, end) || end - begin < 14 || !hasId(bytes + begin, "MThd"))
        return fail(song, MidiFileCode::NotMidi);
    const uint32_t headerLength = bigEndian32(bytes + begin + 4);
    if (headerLength < 6 || headerLength > end - begin - 8)
        return fail(song, MidiFileCode::NotMidi);
    const uint8_t *header = bytes + begin + 8;
    song.format = bigEndian16(header);
    song.declaredTracks = bigEndian16(header + 2);
    uint16_t division = bigEndian16(header + 4);
    if (song.format > 2)
        return fail(song, MidiFileCode::NotMidi);

    TrackParser parser(bytes, song.messages);
    if (song.format == 2)
        parser.warn(MidiFileCode::Format2);
    const bool smpte = division & 0x8000;
    if (division == 0 || (smpte && (division & 0xFF) == 0)) {
        parser.warn(MidiFileCode::DivisionZero);
        division = 480;
    }

    song.messages.reserve(messagesReservedFor(end - begin));
    std::vector<size_t> runs{0};
    size_t pos = begin + 8 + headerLength;
    while (end - pos >= 8) {
        size_t length = bigEndian32(bytes + pos + 4);
        const size_t body = pos + 8;
        const bool track = hasId(bytes + pos, "MTrk");
        if (length > end - body) {
            parser.warn(MidiFileCode::TruncatedTrack);
            if (!track)
                break;
            length = end - body;
        }
        if (track) {
            if (song.trackCount == MaxTracks) {
                parser.warn(MidiFileCode::TrackCountDiffers);
                break;
            }
            if (!parser.parse(body, body + length, uint16_t(song.trackCount++)))
                return fail(song, MidiFileCode::TooManyMessages);
            runs.push_back(song.messages.size());
        }
        pos = body + length;
    }
    if (song.trackCount != song.declaredTracks)
        parser.warn(MidiFileCode::TrackCountDiffers);

    mergeRuns(song.messages, std::move(runs), spare);
    SmfTimeline::apply(song, division);
    song.code = parser.warning();
}
