/*
 * Adapts MidiFile to the MidiHeaderReader interface, handing it the shared header as its header
 * copy so that each open also updates that copy.
 */
#include "playback/MidiFileHeaderReader.h"

#include "playback/SharedMidiFileHeader.h"

namespace {
constexpr qint16 OpenAction = 1;
constexpr qint16 CloseAction = 2;
} // namespace

MidiFileHeaderReader::MidiFileHeaderReader() : m_file(&sharedMidiFileHeader()) {}

void MidiFileHeaderReader::open(const QString &path)
{
    m_file.setFileName(path);
    m_file.setAction(OpenAction);
}

void MidiFileHeaderReader::close()
{
    m_file.setAction(CloseAction);
}

qint32 MidiFileHeaderReader::trackTextSize(int track) const
{
    return tableEntry(MidiFileHeader::TrackTextSize, track);
}

qint32 MidiFileHeaderReader::trackLyricSize(int track) const
{
    return tableEntry(MidiFileHeader::TrackLyricSize, track);
}

qint32 MidiFileHeaderReader::tableEntry(MidiFileHeader::Table table, int track) const
{
    // Tracks outside 1..TableTracks read as 0 instead of reaching past the table.
    if (track < 1 || track > MidiFileHeader::TableTracks)
        return 0;
    return m_file.header().table(table, track);
}
