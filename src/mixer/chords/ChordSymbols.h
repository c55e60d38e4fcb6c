#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct SongState;

// Chord symbols written in a song's texts: read in English or Italian notation into a coded,
// notation-free form while the event table is built, and turned back into display text in
// the user's notation and key.
//
// Coded text: "%", then the chord part, then optionally "/" and the bass part. A part whose
// root was recognised is "%", one character whose code is the root's pitch class (0..11), and
// the rest of the part (m7); any other part stays as written.
class ChordSymbols {
public:
    enum Notation { Unknown = -1, Italian = 0, English = 1 };

    // The song whose event records get the chord flags and durations; none in tests that
    // only read symbols.
    void setSong(SongState *song) { m_song = song; }

    // The displayed name of pitch class `pc` (0..11): two characters in English ("C ",
    // "Eb"), the syllable in Italian ("DO", "MIb").
    static QString NoteName(int pc, bool italian);
    // Display text of a coded chord, moved by `transpose` semitones (the song's key now).
    static QString TranslateChordText(const QString &coded, bool italian, int transpose);
    // A chord name without any blank (the song book's form).
    static QString NormalizeChordText(const QString &name);

    // Reads `text` ("%" followed by the symbol as written) found in event record
    // `eventIndex`, enters it into the song's chord list and returns the coded text; an
    // empty string for a blank symbol, which changes nothing.
    QString ParseChordSymbol(const QString &text, qint32 eventIndex);

    int ChordMark() const { return m_chordMark; }
    int ChordShift() const { return m_chordShift; }
    int SongChordCount() const { return int(m_songChords.size()); }
    // The n-th chord of the song (1-based) in coded form; empty outside the list.
    QString SongChord(int n) const;
    // A new song: no chord parsed and none in the list. The notation is detected again on
    // the song's first chord.
    void ResetSongChords();

private:
    static int detectNotation(const QString &symbol);
    static QString italianToEnglish(const QString &part);
    static QString codePart(QString part);
    void markChordRecord(qint32 eventIndex);

    SongState *m_song = nullptr;
    QStringList m_songChords;
    int m_chordMark = 0;
    int m_chordShift = 0;
    qint32 m_lastChordEvent = 0;
    int m_notation = Unknown;
};
