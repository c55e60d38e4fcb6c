#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class LyricRenderer;
class SongTable;

// The sung part of a row grows by one syllable per melody note, found by fixed letter rules,
// for songs that give one lyric event per word or per line.

// The new first unsung position (1-based) after one syllable from position p of the text;
// the text is taken in upper case. Past the end it is the text's length + 1.
int nextSyllableEnd(const QString &text, int p);

// Where a row being sung stands in the song: the record being dispatched and the melody.
struct AdvanceContext {
    const SongTable &table;
    qint32 currentIndex = 0; // the look-ahead starts after this record
    int melodyChannel = 0;   // 0-based
};

// True when the event that ends the row comes before the next melody note-on (or at its
// time): the whole row is then sung. `wordBox` chooses the row-ending event: the end of a
// word-box row, or a lyric event that is not a chord text.
bool rowEndsBeforeNextNote(const AdvanceContext &context, bool wordBox);

// The word-box row being sung: 0 when picSysex is hidden, -1 when no row is being sung
// (nothing painted) or the row was sung whole, 1 after an ordinary advance.
int AdvanceWordBoxSyllable(LyricRenderer &renderer, const AdvanceContext &context);

// The current lyric row (CurrentLyricLine, 1..4); lyricSyllable is its first unsung
// character (0 taken as 1). When the song book collects chords, `recordSyllable` gets the
// syllable just sung, its time, the line and the position it started at.
using SyllableRecorder = std::function<void(const QString &text, qint32 time, int line, int pos)>;
void AdvanceLyricSyllable(LyricRenderer &renderer, const AdvanceContext &context,
                          int currentLyricLine, int &lyricSyllable,
                          const SyllableRecorder &recordSyllable = {});
