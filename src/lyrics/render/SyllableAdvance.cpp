/*
 * Moves the sung part of the current lyric or word-box row forward by one syllable at each melody
 * note. rowEndsBeforeNextNote looks ahead in the song table. If the row ends before the next
 * sounding melody note, the whole row becomes sung; otherwise nextSyllableEnd guesses where the
 * syllable ends from its letters. The new position is stored in the renderer's rows or the
 * caller's counter, then painted through LyricRenderer.
 */
#include "lyrics/render/SyllableAdvance.h"

#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/KaraokeWindow.h"
#include "lyrics/surface/LyricPicture.h"
#include "platform/queue/MidiCodes.h"
#include "playback/songtable/SongTable.h"

namespace {

const QString Vowels = QStringLiteral("AEIOUY");
const QString SkippedAfterVowel = QStringLiteral("' .AEIOUYH");
const QString ClosingConsonants = QStringLiteral("NRML");
const QString ClosedBefore = QStringLiteral("NMSFCDZTPBLG");

bool isRowEnd(const SongEvent &event, bool wordBox)
{
    if (event.Status != SongEvent::Meta)
        return false;
    if (wordBox)
        return event.Data1 == SongEvent::WordBoxType && event.Data2 == 8;
    return event.Data1 == SongEvent::LyricType && !event.Text.startsWith('%');
}

} // namespace

// Returns the 1-based position of the first unsung character, which can lie past the end. "hello
// world" from 1 gives 3 ("he"), and from 3 gives 7 ("llo ").
int nextSyllableEnd(const QString &row, int p)
{
    const QString text = row.toUpper();
    const int length = int(text.size());
    // 1-based character, or a NUL past either end.
    auto at = [&](int i) { return i >= 1 && i <= length ? text[i - 1] : QChar(); };
    p = std::max(p, 1);

    if (!Vowels.contains(at(p))) {
        // Reach the vowel of the syllable.
        for (;;) {
            ++p;
            if (p > length)
                return p;
            if (at(p) == ' ' || at(p) == '.')
                break; // no vowel in this word: the consonant search goes on after it
            if (Vowels.contains(at(p))) {
                // "SUN DAY" from 1 reaches U at 2. Position 4 is a blank, so 5 comes back and "SUN
                // " is sung.
                if (p + 2 > length || at(p + 2) == ' ')
                    return p + 3; // the vowel, one consonant and the blank
                break;
            }
        }
    }
    // Find the next consonant.
    for (;;) {
        ++p;
        if (p > length)
            return p;
        if (!SkippedAfterVowel.contains(at(p)))
            break;
    }
    // Close the syllable at the consonant at p.
    if (at(p + 1) == ' ')
        return p + 1;
    // The consonant and the letter after it. In "HELLO", LL stays whole for the next syllable, so
    // "HE" ends at 3.
    const QString pair = text.mid(p - 1, 2);
    const bool isDouble = pair == "LL" || pair == "MM" || pair == "NN";
    const bool nextClosedBefore = p + 1 > length || ClosedBefore.contains(at(p + 1));
    // N, R, M or L before one of ClosedBefore, or at the end, closes the syllable: "CANDY" gives 4
    // ("CAN"). Otherwise the consonant opens the next syllable: "TAMER" gives 3 ("TA").
    if (!isDouble && ClosingConsonants.contains(at(p)) && nextClosedBefore)
        return p + 1;
    return p;
}

// Scans table entries currentIndex+1..MsgCount. A row end found before the next melody note-on
// with velocity above 0 counts, and so does one stored after that note but timed no later than it.
// A note-on with velocity 0 is passed over.
bool rowEndsBeforeNextNote(const AdvanceContext &context, bool wordBox)
{
    const SongTable &table = context.table;
    const int noteOn = Midi::NoteOn + context.melodyChannel;
    for (qint32 i = context.currentIndex + 1; i <= table.MsgCount; ++i) {
        const SongEvent &event = table.at(i);
        if (isRowEnd(event, wordBox))
            return true;
        if (event.Status == noteOn && event.Data2 > 0) {
            for (qint32 j = i + 1; j <= table.MsgCount && table.at(j).Time <= event.Time; ++j)
                if (isRowEnd(table.at(j), wordBox))
                    return true;
            return false;
        }
    }
    return false;
}

// Returns 0 when no word box shows, −1 when the row is out of range or has just been completed,
// and 1 after a single syllable.
int AdvanceWordBoxSyllable(LyricRenderer &renderer, const AdvanceContext &context)
{
    KaraokeWindow *form = renderer.KaraokeForm();
    if (!form || !form->picSysex().Visible())
        return 0;
    LyricRowStore &rows = renderer.rows;
    const int row = rows.WordBoxRow - 1;
    if (row < 1 || row > 4)
        return -1;
    const QString &text = rows.WordBoxRows[row];
    const bool whole = rowEndsBeforeNextNote(context, true);
    rows.WordBoxSyllable =
        whole ? int(text.size()) + 1 : nextSyllableEnd(text, rows.WordBoxSyllable);
    renderer.PaintWordBoxSung(row);
    return whole ? -1 : 1;
}

void AdvanceLyricSyllable(LyricRenderer &renderer, const AdvanceContext &context,
                          int currentLyricLine, int &lyricSyllable,
                          const SyllableRecorder &recordSyllable)
{
    if (currentLyricLine < 1 || currentLyricLine > 4)
        return;
    const QString &text = renderer.rows.LyricRows[currentLyricLine];
    const bool whole = rowEndsBeforeNextNote(context, false);
    // A counter of 0 starts at the first character.
    if (lyricSyllable == 0)
        lyricSyllable = 1;
    const int start = lyricSyllable;
    const int n = whole ? int(text.size()) + 1 : nextSyllableEnd(text, lyricSyllable);
    lyricSyllable = n;
    // The syllable is recorded only when the current index lies inside the table: its text from
    // `start` up to the new position, with the event's time and its line and column.
    if (recordSyllable && context.currentIndex >= 0 &&
        context.currentIndex <= context.table.MsgCount)
        recordSyllable(text.mid(start - 1, n - start), context.table.at(context.currentIndex).Time,
                       currentLyricLine, start);
    // Paints n − 1 characters from the row's start: from 1 in "hello world" that is "he".
    renderer.PaintLyricSung(currentLyricLine, 1, n - 1);
}
