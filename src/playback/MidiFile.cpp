/*
 * Turns the engine's MIDI file calls into the player's property interface. Opening copies the
 * header the engine fills into the properties and folds the engine's result into Errore; each
 * write of MessageNumber fetches one record and decodes it into the current-message properties.
 * openInEngine only reads the settings and the file name, so it can run apart from takeOpened,
 * which alone changes the reader.
 */
#include "playback/MidiFile.h"

#include "platform/midifile/MidiFileCodes.h"
#include "platform/queue/MidiCodes.h"

#include <algorithm>

namespace {

// Message numbers of the catalogue that `Errore` takes for the two open failures callers
// tell apart: no messages at all, and a file that could not be read.
constexpr qint16 NoMessagesError = 1085;
constexpr qint16 ReadFailedError = 1086;

QString eightBitText(const char *bytes, int length)
{
    // The length is clamped to 0..TextCapacity, so a negative or oversized count never reads past
    // the record's text.
    return QString::fromLatin1(bytes, std::clamp(length, 0, MidiFileMessage::TextCapacity));
}

quint8 byteAt(const MidiFileMessage &record, int index)
{
    // Read as unsigned, so bytes 80h and above give 128..255 rather than negative values.
    return quint8(record.text[index]);
}

} // namespace

MidiFile::MidiFile(MidiFileHeader *headerCopy, qint16 *maxBeat)
    : m_headerCopy(headerCopy), m_maxBeat(maxBeat)
{
}

void MidiFile::setAction(qint16 action)
{
    // Codes other than 1 and 2 do nothing.
    if (action == 1)
        open();
    else if (action == 2)
        mMidiFileClose();
}

void MidiFile::open()
{
    takeOpened(openInEngine());
}

MidiFile::Opened MidiFile::openInEngine() const
{
    Opened opened;
    // VolumeExpand goes to the engine as -1 when set, else 0.
    opened.header.volumeExpand = m_volumeExpand ? -1 : 0;
    opened.header.vocalist = qint16(m_vocalistChannel);
    opened.result = mMidiFileOpen(m_fileName.toUtf8().constData(), &opened.header);
    return opened;
}

void MidiFile::takeOpened(const Opened &opened)
{
    m_header = opened.header;
    const qint32 result = opened.result;
    if (m_headerCopy)
        *m_headerCopy = m_header;

    m_tempo = m_header.tempo;
    m_errore = qint16(result);
    m_openResult = result;
    m_numberOfTracks = m_header.trackCount;
    m_messageCount = m_header.messageCount;
    // An empty song is reported as such whatever the engine said, except a path the engine
    // cannot open: song loading retries that one from a work copy.
    if (result == MidiFileCode::ReadError)
        m_errore = ReadFailedError;
    else if (m_messageCount == 0 && result != MidiFileCode::CannotOpen)
        m_errore = NoMessagesError;
    m_formato = m_header.format;
    m_lyricsTrack = m_header.lyricsTrack;
    m_nrWBox = qint16(m_header.wordBoxCount); // the low 16 bits
    // A vocalist value of -1 back from the engine makes Vocalist true.
    m_vocalist = m_header.vocalist == -1;
}

void MidiFile::setMessageNumber(qint32 number)
{
    m_messageNumber = number;
    MidiFileMessage record;
    record.number = number;
    mMidiFileGetMessage(&record);
    decode(record);
}

void MidiFile::decode(const MidiFileMessage &record)
{
    m_bar = record.bar;
    m_time = record.time;
    m_beat = record.beat;
    // Only ever raised, so the shared value keeps the largest beat of any message decoded.
    if (m_maxBeat && m_beat > *m_maxBeat)
        *m_maxBeat = m_beat;
    m_tick = record.tick;
    // The record counts tracks from 0; Track and TrackNumber count from 1.
    m_track = qint16(record.track + 1);
    m_trackNumber = m_track;
    m_message = record.status;
    m_data1 = record.data1;
    m_data2 = record.data2;
    m_sysExP = qint32(record.sysExP);
    m_textLength = record.textLength;
    m_msgText.clear();
    m_buffer.clear();

    if (m_message == Midi::SysEx) {
        m_buffer = eightBitText(record.text, m_textLength);
        return;
    }
    // Channel messages keep only the numbers above; MsgText and Buffer stay empty.
    if (m_message != Midi::MetaEvent)
        return;
    switch (m_data1) {
    case Midi::MetaSmpteOffset:
    case Midi::MetaTimeSignature:
        break;
    case Midi::MetaKeySignature:
        m_sf = byteAt(record, 0);
        m_mi = byteAt(record, 1);
        break;
    case Midi::MetaTempo:
        // Three big-endian bytes: 07h A1h 20h gives 7*65536 + 161*256 + 32 = 500000 microseconds
        // per quarter.
        m_tempo = byteAt(record, 0) * 65536 + byteAt(record, 1) * 256 + byteAt(record, 2);
        break;
    default:
        // Other meta events are texts whose last byte is left out, so a length of 1 or less leaves
        // MsgText empty.
        if (m_textLength > 1)
            m_msgText = eightBitText(record.text, m_textLength - 1);
        break;
    }
}
