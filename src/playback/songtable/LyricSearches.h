#pragma once

#include <QtGlobal>

class SongTable;
struct LyricRowStore;

// Searches of the song event table for the lyrics display.

// A syllable record: a lyric event whose text is not a chord ("%...").
bool isSyllableRecord(const SongTable &table, qint32 i);

// Index of the next word box's first row after i (a non-blank row 1 text); 0 when none.
qint32 FindNextWordBox(const SongTable &table, qint32 i);

// What ends the search for the next melody note: "L" a syllable, "S" a word-box row mark,
// anything else only the note itself.
// Time of the next melody note-on after i, or -1 when the search ends first.
qint32 FindNextEventTime(const SongTable &table, qint32 i, char kind, int melodyChannel);

// Index of the next line's first syllable after i; 0 when none.
qint32 FindNextLineStart(const SongTable &table, qint32 i);

// Loads the word-box rows in force at t into `rows` (WordBoxRow kept within 1..5).
// Returns the line of the last box start at or before t, 0 when none.
qint32 LoadWordBoxRows(const SongTable &table, qint32 t, LyricRowStore &rows);
