#pragma once

#include "core/MidiHeaderReader.h"
#include "playback/MidiFile.h"

// The lyric counts' view of a MidiFile: open, the header values, close. Every open refreshes
// the program-wide header copy (sharedMidiFileHeader).
class MidiFileHeaderReader : public MidiHeaderReader {
public:
    MidiFileHeaderReader();

    void open(const QString &path) override;
    void close() override;

    int errore() const override { return m_file.Errore(); }
    int numberOfTracks() const override { return m_file.NumberOfTracks(); }
    int format() const override { return m_file.Formato(); }
    int nrWBox() const override { return m_file.NrWBox(); }
    qint32 trackTextSize(int track) const override;
    qint32 trackLyricSize(int track) const override;

private:
    qint32 tableEntry(MidiFileHeader::Table table, int track) const;

    MidiFile m_file;
};
