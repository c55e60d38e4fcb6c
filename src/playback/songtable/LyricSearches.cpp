/*
 * Forward scans over records 1..MsgCount of the song event table for the lyrics display. Each
 * search starts just after index i and tests records by their Meta type and Data2, and returns 0
 * or -1 when nothing is found. Word-box records use Data2 4..7 for rows 1..4 and 8 for a row mark.
 * LoadWordBoxRows replays these up to a time to rebuild the rows in force.
 */
#include "playback/songtable/LyricSearches.h"

#include "playback/lyricprint/LyricRowStore.h"
#include "playback/songtable/SongTable.h"

#include <algorithm>

namespace {

// Data2 selects the word-box record's kind: 4 is a box's first row, 8 its row mark.
bool isWordBox(const SongEvent &e, int data2)
{
    return e.Status == SongEvent::Meta && e.Data1 == SongEvent::WordBoxType && e.Data2 == data2;
}

} // namespace

bool isSyllableRecord(const SongTable &table, qint32 i)
{
    const SongEvent &e = table.at(i);
    return e.Status == SongEvent::Meta && e.Data1 == SongEvent::LyricType &&
           !e.Text.startsWith('%');
}

qint32 FindNextWordBox(const SongTable &table, qint32 i)
{
    // Starting at max(i, 0) + 1 keeps the sentinel record 0 out of every search; for example, i =
    // -5 starts at 1.
    for (qint32 j = std::max(i, 0) + 1; j <= table.MsgCount; ++j)
        if (isWordBox(table.at(j), 4) && !table.at(j).Text.trimmed().isEmpty())
            return j;
    return 0;
}

qint32 FindNextEventTime(const SongTable &table, qint32 i, char kind, int melodyChannel)
{
    for (qint32 j = std::max(i, 0) + 1; j <= table.MsgCount; ++j) {
        const SongEvent &e = table.at(j);
        // Note-ons on other channels are passed over. With kind 'L' a syllable, or with 'S' a row
        // mark, met before any melody note-on gives -1.
        if (e.isNoteOn() && e.channel() == melodyChannel)
            return e.Time;
        if (kind == 'L' && isSyllableRecord(table, j))
            return -1;
        if (kind == 'S' && isWordBox(e, 8))
            return -1;
    }
    return -1;
}

qint32 FindNextLineStart(const SongTable &table, qint32 i)
{
    // CharPos 1 marks the syllable that opens a lyric line.
    for (qint32 j = std::max(i, 0) + 1; j <= table.MsgCount; ++j)
        if (isSyllableRecord(table, j) && table.at(j).CharPos == 1)
            return j;
    return 0;
}

qint32 LoadWordBoxRows(const SongTable &table, qint32 t, LyricRowStore &rows)
{
    qint32 line = 0;
    // The records are in time order, so the scan stops at the first record later than t.
    for (qint32 j = 1; j <= table.MsgCount && table.at(j).Time <= t; ++j) {
        const SongEvent &e = table.at(j);
        if (e.Status != SongEvent::Meta || e.Data1 != SongEvent::WordBoxType)
            continue;
        if (e.Data2 == 8) {
            // Four rows at most can begin; a fifth mark would point past the last row.
            rows.WordBoxRow = std::min(rows.WordBoxRow + 1, 5);
        } else if (e.Data2 >= 4 && e.Data2 <= 7) {
            // A row-1 record starts a new box: it sets the line to return and puts WordBoxRow back
            // to 1.
            if (e.Data2 == 4) {
                line = e.Line;
                rows.WordBoxRow = 1;
            }
            // Data2 4..7 maps to rows 1..4, and writing a row empties the rows below it. For
            // example, Data2 5 sets row 2 and clears rows 3 and 4, so text of an earlier box does
            // not remain under it.
            const int row = e.Data2 - 3;
            rows.WordBoxRows[std::size_t(row)] = e.Text;
            for (int r = row + 1; r <= 4; ++r)
                rows.WordBoxRows[std::size_t(r)].clear();
        }
    }
    return line;
}
