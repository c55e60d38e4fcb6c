#pragma once

#include "core/MidiHeaderReader.h"

#include <QString>

// The answer of a lyric check in record form.
struct LyricCheckResult {
    static constexpr int ErrorTextLength = 1255;

    qint16 HasLyrics = 0;    // -1 when MetaCount or WordBoxCount is above 0
    qint16 MetaCount = 0;    // characters of lyric and text events; 0 below 320
    qint16 WordBoxCount = 0; // 0 below 15
    qint16 ErrorCode = 0;    // 0 read or not tried, -1 not found, else the reader's Errore
    QString ErrorText = QString(ErrorTextLength, u' '); // blanks unless an error
};

// The header of the file a check opened last: its format and track count, as the song-list
// information box shows them.
struct CheckedFileHeader {
    int format = 0;
    int tracks = 0;
};

// Tells whether MIDI files carry karaoke lyrics, and how many, from their header alone.
// Each check opens the file through a reader of its own and closes it on every path.
class LyricCounter {
public:
    using MessageLookup = std::function<QString(int number)>;

    LyricCounter(MidiHeaderReaderFactory readers, MessageLookup messages);

    // For the song-list information command: "" when the file has no lyrics worth counting,
    // else the meta lyric count and the word-box count as four digits each ("03000015"). An
    // error text begins with "!".
    QString report(const QString &path, bool countMeta, bool countWordBoxes) const;
    // The format and track count of the file the last check opened (zeros before any).
    CheckedFileHeader lastHeader() const { return m_lastHeader; }

    // For the import dialog and the lyric search. Files of no playable type are not opened.
    LyricCheckResult readInfo(const QString &path, bool countMeta, bool countWordBoxes) const;

private:
    struct Counts;
    Counts count(const QString &path, bool countMeta, bool countWordBoxes) const;

    MidiHeaderReaderFactory m_readers;
    MessageLookup m_messages;
    mutable CheckedFileHeader m_lastHeader;
};

// The two checks with the reader registered at start-up and the program's messages.
// MidiFileReport also keeps the header of the file it opened (lastCheckedHeader).
QString MidiFileReport(const QString &path, bool countMeta, bool countWordBoxes);
CheckedFileHeader lastCheckedHeader();
LyricCheckResult ReadMidiFileInfo(const QString &path, bool countMeta, bool countWordBoxes);
