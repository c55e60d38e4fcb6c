#pragma once

#include <QString>

#include <functional>
#include <memory>

// A MIDI file opened only for the header values that the lyric counts need. Playback's file
// reader implements it; start-up registers a factory so that core can make one per check.
class MidiHeaderReader {
public:
    // The header's per-track tables cover tracks 1..40; later tracks have no entry.
    static constexpr int TableTracks = 40;

    virtual ~MidiHeaderReader() = default;

    // Opens `path`. Afterwards errore() holds the result: 0 opened, 1..999 opened with a
    // warning, above 999 not usable.
    virtual void open(const QString &path) = 0;
    virtual void close() = 0;

    virtual int errore() const = 0;
    virtual int numberOfTracks() const = 0;
    // The file format of the header: 0, 1 or 2.
    virtual int format() const = 0;
    // The header's word-box count (the low 16 bits, signed).
    virtual int nrWBox() const = 0;
    // Total characters of the text events and of the lyric events of `track` (1..40).
    virtual qint32 trackTextSize(int track) const = 0;
    virtual qint32 trackLyricSize(int track) const = 0;
};

using MidiHeaderReaderFactory = std::function<std::unique_ptr<MidiHeaderReader>()>;

// The factory the lyric counts use; start-up sets it once.
void setMidiHeaderReaderFactory(MidiHeaderReaderFactory factory);
const MidiHeaderReaderFactory &midiHeaderReaderFactory();
