#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// One entry of the song book: a sung syllable, or the chord heard before it.
struct SongBookEvent {
    enum Kind : quint8 { Chord = 0, Lyric = 1 };
    quint8 Kind = Chord;
    QString Text;     // syllable as it stands, or chord names joined by "/"
    qint32 Time = 0;  // milliseconds from the song's start
    int Line = 0;     // lyric line (1-based); a chord takes the line of the entry before it
    int Position = 0; // 1-based column of the syllable in its line; 0 for a chord
    // A syllable opening a line that goes on with the line of the song's text before it.
    bool ContinuesSongLine = false;
};

// The song's syllables and recognised chords in time order, as the song book prints them.
// Entries are numbered from 1.
class SongBookEvents {
public:
    SongBookEvents() { reset(); }

    void reset();
    void AddSongBookLyric(const QString &text, qint32 time, int line, int position,
                          bool continuesSongLine = false);
    // Appends the chord just recognised (`chordName`, empty for none): a chord less than
    // 100 ms after a chord joins it, one less than 150 ms after a syllable goes before it,
    // and a repeat of the chord before it is dropped.
    void AddSongBookChord(qint32 time, const QString &chordName);

    int count() const { return m_count; }
    SongBookEvent &at(int index) { return m_events[std::size_t(index)]; }
    const SongBookEvent &at(int index) const { return m_events[std::size_t(index)]; }

    // The recognised name last appended or joined; the same name is not appended again.
    QString LastBookChord;

private:
    SongBookEvent &append();

    std::vector<SongBookEvent> m_events; // element 0 unused
    int m_count = 0;
};
