#pragma once

#include <QString>
#include <QtGlobal>

// The chord recognition the text rules call (the mixer's chord engine and the core's
// chord-shape test).
class ChordServices {
public:
    virtual ~ChordServices() = default;
    // Enters the chord of `text` (beginning with "%") found in record `index` into the song's
    // chord list; returns the text to store and sets ChordMark and ChordShift.
    virtual QString ParseChordSymbol(const QString &text, qint32 index, int track) = 0;
    virtual int ChordMark() const = 0;  // the chord's number; 0 when none was recognised
    virtual int ChordShift() const = 0; // character offset of the chord text
    // Non-zero when the text reads as a chord.
    virtual int ChordType(const QString &text) = 0;
    virtual int SongChordCount() const = 0;
    // A chord-shaped marker text.
    virtual bool IsChordRoot(const QString &text) = 0;
};
