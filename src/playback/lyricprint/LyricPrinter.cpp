/*
 * Keeps the lyrics display's karaoke rows, word-box rows and two chord labels in step with the
 * song. As syllables come due, PrintLyric refills the rows at each line start and paints the sung
 * part. FindLyricFrom and RelocateLyrics rebuild the rows for any time, such as after a jump, and
 * set SongState.SongTime for the next syllable. CurrentLyricLine is shared by both paths, so
 * RelocateLyrics presets it for the next PrintLyric.
 */
#include "playback/lyricprint/LyricPrinter.h"

#include "core/Settings.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/SharedState.h"
#include "playback/SongState.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/builder/TempoScaledDeadline.h"
#include "playback/lyricprint/SongChordSource.h"
#include "playback/songtable/LyricSearches.h"

LyricPrinter::LyricPrinter(LyricsDisplay &display, SongState &song, const Settings &settings,
                           const SongChordSource &chords, const Clock &clock)
    : m_display(display), m_song(song), m_settings(settings), m_chords(chords), m_clock(clock)
{
}

int LyricPrinter::lineCount() const
{
    return m_display.LyricLineCount();
}

int LyricPrinter::karaokeRows() const
{
    return std::clamp(m_display.KaraokeRows(), 1, 4);
}

QString LyricPrinter::line(int n) const
{
    return n >= 1 && n <= lineCount() ? m_display.LyricLine(n) : QString();
}

void LyricPrinter::setSongTimeIn(qint64 delayMs)
{
    m_song.SongTime = TempoScaledDeadline(delayMs, m_song.TempoPercent, m_clock);
}

void LyricPrinter::InitLyrica(int row, int n)
{
    for (;;) {
        m_display.ClearLyricRow(row);
        if (n > lineCount())
            return;
        if (!line(n).trimmed().isEmpty())
            break;
        ++n;
    }
    m_display.SetLyricRow(row, line(n));
}

void LyricPrinter::PrintLyric(int lineNumber, int p, const QString &text)
{
    const int rowsShown = karaokeRows();
    LyricRowStore &rows = m_display.rows();
    if (p == 1) {
        if (!m_settings.display.karaokeVertical) {
            // p == 1 starts a line. Horizontally the sung row cycles through 1..rowsShown: with 3
            // rows, row 3 wraps to 1, and row 3 is refilled with line lineNumber + 2, the last one
            // now visible.
            if (++CurrentLyricLine > rowsShown)
                CurrentLyricLine = 1;
            const int previous = CurrentLyricLine - 1 < 1 ? rowsShown : CurrentLyricLine - 1;
            InitLyrica(previous, lineNumber - 1 + rowsShown);
            if (lineNumber <= lineCount() &&
                rows.LyricRows[std::size_t(CurrentLyricLine)] != line(lineNumber) &&
                !line(lineNumber).isEmpty())
                InitLyrica(CurrentLyricLine, lineNumber);
        } else {
            for (int r = 1; r <= rowsShown; ++r)
                InitLyrica(r, lineNumber + r - 1);
            CurrentLyricLine = 1;
        }
    }
    const int melody = songMelodyChannel();
    // With meta syllables on a lyric track and a further 'L' event for the melody channel, only
    // the first character is painted; otherwise the row is painted from p for the text's length.
    if (m_song.LyricTrack > 0 && m_settings.display.MetaSyllables &&
        FindNextEventTime(m_song.Table, m_song.CurrentLyricIndex, 'L', melody) >= 0)
        m_display.PaintLyricSung(CurrentLyricLine, 1, 1);
    else
        m_display.PaintLyricSung(CurrentLyricLine, p, int(text.size()));
}

int LyricPrinter::StartLyric(int r)
{
    const LyricRowStore &rows = m_display.rows();
    // Fills only empty rows, each with the line of its own number, and returns the first row not
    // examined.
    while (r <= karaokeRows() && r < lineCount()) {
        if (rows.LyricRows[std::size_t(r)].isEmpty())
            InitLyrica(r, r);
        ++r;
    }
    return r;
}

void LyricPrinter::PrintLyricA(int lineNumber, int, const QString &chord)
{
    m_display.setLblAccordo(0, chord);
    // Label 1 shows the next chord (chords are 1-based, hence lineNumber + 1) and keeps its text
    // after the last one.
    if (lineNumber < m_chords.SongChordCount())
        m_display.setLblAccordo(1, m_chords.TranslatedSongChord(lineNumber + 1));
}

void LyricPrinter::StartLyricA()
{
    if (m_chords.SongChordCount() < 1)
        return;
    if (m_display.lblAccordo(0).isEmpty())
        m_display.setLblAccordo(0, m_chords.TranslatedSongChord(1));
    if (m_chords.SongChordCount() > 1 && m_display.lblAccordo(1).isEmpty())
        m_display.setLblAccordo(1, m_chords.TranslatedSongChord(2));
}

int LyricPrinter::FindLyricFrom(qint32 t)
{
    const SongTable &table = m_song.Table;
    qint32 s = 0;
    for (qint32 j = 1; j <= table.MsgCount; ++j)
        if (isSyllableRecord(table, j) && table.at(j).Time >= t) {
            s = j;
            break;
        }
    if (s == 0)
        return -1;
    if (table.at(s).Time > t && m_song.LyricTrack >= 1) {
        qint32 p = 0;
        for (qint32 j = s - 1; j >= 1 && p == 0; --j)
            if (isSyllableRecord(table, j))
                p = j;
        if (p > 0) {
            if (!m_settings.display.MetaSyllables)
                PrintLyric(table.at(p).Line, 1, table.at(p).Text);
            LyricSyllable = 1;
            s = p;
        } else {
            for (int r = 1; r <= karaokeRows(); ++r)
                m_display.SetLyricRow(r, r <= lineCount() ? line(r) : QString());
        }
    }
    setSongTimeIn(table.at(s).Time - t);
    return table.at(s).Line * 100 + table.at(s).CharPos;
}

void LyricPrinter::RelocateLyrics(qint32 t)
{
    LyricRowStore &rows = m_display.rows();
    if (lineCount() > 0) {
        m_display.ClearLyrics();
        int r = FindLyricFrom(t);
        // Past the last syllable nothing is left to sing: the rows stay empty.
        if (r >= 0) {
            if (r == 0)
                r = 101;
            int lineNumber = r / 100;
            const int position = r % 100;
            rows.HighlightRow = 0;
            const int rowsShown = karaokeRows();
            // In horizontal mode without a lyric track, a line not yet begun presets the last row,
            // so that PrintLyric's increment wraps to row 1: with 3 rows, 3 becomes 1.
            CurrentLyricLine =
                (!m_settings.display.karaokeVertical && m_song.LyricTrack <= 0 && position <= 1)
                    ? rowsShown
                    : 1;
            for (int row = 1; row <= rowsShown; ++row, ++lineNumber) {
                if (lineNumber <= lineCount()) {
                    m_display.SetLyricRow(row, line(lineNumber));
                    if (row == CurrentLyricLine && position > 1)
                        m_display.PaintLyricSung(row, position, int(line(lineNumber).size()));
                } else {
                    m_display.SetLyricRow(row, QString());
                }
            }
        }
    }
    if (m_song.WordBoxLineCount() > 0 && m_display.picSysexVisible()) {
        LoadWordBoxRows(m_song.Table, t, rows);
        // WordBoxRow is one past the sung row, so the syllable is set just past that row's text:
        // "la la" gives 6.
        rows.WordBoxSyllable =
            rows.WordBoxRow > 1 ? int(rows.WordBoxRows[std::size_t(rows.WordBoxRow - 1)].size()) + 1
                                : 1;
        m_display.RefreshWordBox();
    }
}
