#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

class PagePrimitives;
class SongBookEvents;

// Sets the song book's entries as text: each lyric line on a row, the chords on a row
// above it over the syllables they belong to, chords without words on "[..]" strum rows.
class SongBookLayout {
public:
    SongBookLayout(PagePrimitives &pages, SongBookEvents &events, qint32 chordTime,
                   QString fontName);

    // Lays out the whole list from page 1; on the preview it stops at the first full page.
    // Joins a syllable ending in "_" to the line that follows it, in the list itself: always
    // when the line was cut inside a word, and when the two lines fit one row when it was cut
    // between words (otherwise the mark is left out and the next line keeps its row). A row
    // that is full moves on to the next one between words, not inside one: a word ends at a
    // blank of the text, wherever the entries part it.
    void PrintChansTwo();

    // 1 when the next entry after i is a syllable, 0 a chord, 9 none.
    int mNextTypo(int i) const;
    // The syllables either side of entry i are on the same lyric line.
    bool mLyrSameRow(int i) const;
    // The first syllable after i when it opens a line; -1 when it does not (or i is last),
    // 0 when no syllable follows.
    int TrovaProssimoLyr(int i) const;
    // The lyric line starting at i carries no chord.
    bool SenzaChordTraLyr(int i) const;

private:
    bool skipped(int i) const;
    // The syllables before and after entry i that are printed, if it has both.
    std::optional<std::pair<int, int>> lyricsAround(int i) const;
    void layLyric(int i);
    void layChord(int i);
    void printPendingChord();
    // The piece `text` of entry i and the rest of its last word fit the row.
    bool endsOnRow(int i, const QString &text) const;
    bool joinsNextLine(int i, int next) const;
    // The lyric line that starts at entry `first`, without its own "_".
    QString lineFrom(int first) const;
    // The width the entries after i add to the word that the piece of i ends in: their text
    // up to the first blank, across a line joined to the next.
    double wordRestWidth(int i) const;
    // Chord entry i falls between two syllables of one verse line that the line builder cut
    // in two rows: it waits for the syllable after it like a chord inside a row.
    bool insideCutLine(int i) const;
    // The singing rests where chord entry i is heard: no syllable before or after it, a long
    // pause between the two, or a pause the accompaniment fills on its own (an interlude,
    // however quick the song). Chords between two lines sung on wait for the next syllable;
    // only a rest (an intro, an interlude, an ending) opens a strum row.
    bool singingRestsAt(int i) const;
    // Between syllable entries `before` and `after`, where one line of the song's text ends
    // and the next begins, a chord other than the one the next line starts on is heard later
    // than the singing's pace would have brought the next syllable: the accompaniment plays
    // alone where the singing would have gone on.
    bool accompanimentPlaysAlone(int before, int after) const;
    double measured(const QString &text) const;

    PagePrimitives &m_pages;
    SongBookEvents &m_events;
    qint32 m_chordTime;
    QString m_fontName;

    QString m_pendingChord;
    double m_chordLift = 0;
    qint32 m_prevLyricTime = -999999;
    bool m_capitalise = false;
    bool m_firstLyric = true;
    bool m_wordEnded = true; // the last piece printed ended a word
};
