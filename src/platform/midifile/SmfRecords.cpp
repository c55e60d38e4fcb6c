#include "platform/midifile/SmfRecords.h"

#include "platform/queue/MidiCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int16_t MaxInteger = 0x7FFF;

int16_t clampInteger(uint32_t value)
{
    return int16_t(std::min<uint32_t>(value, MaxInteger));
}

// A text event (meta 01h) beginning "@": a KAR information line, on any track.
bool isInfoText(const SmfSong &song, const SmfMessage &m)
{
    return song.isMeta(m, Midi::MetaText) && m.dataLength > 0 && song.data(m)[0] == '@';
}

// The start of a word box: System Exclusive with "$" as third and row code 4 as fifth byte
// after F0.
bool isWordBoxStart(const SmfSong &song, const SmfMessage &m)
{
    return m.status == Midi::SysEx && m.dataLength >= 5 && song.data(m)[2] == '$' &&
           song.data(m)[4] == 4;
}

// The soft note-ons (velocity 1..5) that mark a guide part on the vocalist channel.
bool isGuideNote(const SmfMessage &m, int channel)
{
    return m.status == (Midi::NoteOn | channel) && m.data2 >= 1 && m.data2 <= 5;
}

int32_t firstTempo(const SmfSong &song)
{
    for (const SmfMessage &m : song.messages) {
        if (m.tick > 0)
            break;
        if (song.isMeta(m, Midi::MetaTempo) && m.dataLength >= 3) {
            const uint8_t *d = song.data(m);
            return int32_t(d[0]) << 16 | int32_t(d[1]) << 8 | d[2];
        }
    }
    return 0;
}

// The track (1-based) with the most syllable text, or 0 when none has more than all others.
int syllableTrack(const std::vector<uint64_t> &syllableChars)
{
    int best = 0;
    bool tie = false;
    for (size_t t = 0; t < syllableChars.size(); ++t) {
        const uint64_t chars = syllableChars[t];
        const uint64_t bestChars = best > 0 ? syllableChars[size_t(best - 1)] : 0;
        if (chars > bestChars) {
            best = int(t) + 1;
            tie = false;
        } else if (chars > 0 && chars == bestChars) {
            tie = true;
        }
    }
    return tie ? 0 : best;
}

} // namespace

void SmfRecords::fillHeader(const SmfSong &song, MidiFileHeader &header)
{
    header.tempo = firstTempo(song);
    header.trackCount = int16_t(song.trackCount);
    header.messageCount = int32_t(song.messages.size());
    header.format = int16_t(song.format);
    std::memset(header.tables, 0, sizeof header.tables);

    const int channel = header.vocalist;
    const bool channelValid = channel >= 0 && channel <= 15;
    bool guidePart = false;
    int32_t wordBoxes = 0;
    // Per track, the syllable text: lyric events, and text events that are no "@" line.
    std::vector<uint64_t> syllableChars(size_t(song.trackCount), 0);
    bool infoLines = false;
    for (const SmfMessage &m : song.messages) {
        if (m.status < Midi::SysEx) {
            guidePart = guidePart || (channelValid && isGuideNote(m, channel));
            continue;
        }
        if (isWordBoxStart(song, m))
            ++wordBoxes;
        const bool text = song.isMeta(m, Midi::MetaText), lyric = song.isMeta(m, Midi::MetaLyric);
        if (!text && !lyric)
            continue;
        const bool info = isInfoText(song, m);
        infoLines = infoLines || info;
        if (!info)
            syllableChars[m.track] += m.dataLength;
        if (m.track < MidiFileHeader::TableTracks) {
            const auto count =
                text ? MidiFileHeader::TrackTextCount : MidiFileHeader::TrackLyricCount;
            const auto size = text ? MidiFileHeader::TrackTextSize : MidiFileHeader::TrackLyricSize;
            ++header.tables[count][m.track];
            header.tables[size][m.track] += int32_t(m.dataLength); // a track is < 64 MiB
        }
    }

    const int lyricsTrack = infoLines ? syllableTrack(syllableChars) : 0;
    header.lyricsTrack = int16_t(lyricsTrack);
    header.wordBoxCount = wordBoxes;
    if (guidePart)
        header.vocalist = -1;
    else if (!channelValid)
        header.vocalist = 0; // -1 would read as a guide part
}

void SmfRecords::fillMessage(const SmfSong &song, size_t index, MidiFileMessage &message)
{
    const SmfMessage &m = song.messages[index];
    message = MidiFileMessage{};
    message.number = int32_t(index + 1);
    message.time = int32_t(m.timeMs);
    message.bar = clampInteger(m.bar);
    message.beat = clampInteger(m.beat);
    message.tick = clampInteger(m.tickInBeat);
    message.track = int16_t(m.track);
    message.status = m.status;
    message.data1 = m.data1;
    message.data2 = m.data2;
    if (m.status < Midi::SysEx)
        return;
    const uint32_t copied = std::min<uint32_t>(m.dataLength, MidiFileMessage::TextCapacity);
    if (copied > 0)
        std::memcpy(message.text, song.data(m), copied);
    message.textLength = int16_t(m.status == Midi::MetaEvent ? copied + 1 : copied);
}
