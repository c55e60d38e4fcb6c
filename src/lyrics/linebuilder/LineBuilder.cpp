/*
 * Builds display lines from syllables handed in one per call, each with the index of its record in
 * the song table. BuildLyricLines cleans the text, applies line marks carried over from the
 * previous call, decides whether the syllable opens a new line (a song mark, a pause, a word that
 * no longer fits, or an overlong run), and then either opens a line or appends to the current one.
 * finishPlacedSyllable then updates the previous record's duration, the song's countdown deadline
 * and the last-syllable flag. State shared with the display lives in LyricLineState, and the
 * pending marks carried between calls are cleared on the first line of a song or by ResetLines.
 */
#include "lyrics/linebuilder/LineBuilder.h"

#include "lyrics/linebuilder/TextMeasurer.h"
#include "platform/queue/Clock.h"
#include "playback/SongState.h"
#include "playback/builder/TempoScaledDeadline.h"

#include <cmath>

namespace {

// True for an empty string as well.
bool isBlankOnly(const QString &s)
{
    for (QChar c : s) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

// Only blanks are trimmed; other white space stays.
QString leftTrimmed(const QString &s)
{
    qsizetype k = 0;
    while (k < s.size() && s[k] == QLatin1Char(' '))
        ++k;
    return s.mid(k);
}

QString rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

bool startsWith(const QString &s, char c)
{
    return !s.isEmpty() && s.front() == QLatin1Char(c);
}

bool endsWith(const QString &s, char c)
{
    return !s.isEmpty() && s.back() == QLatin1Char(c);
}

// Drops every leading '<', so "<<word" becomes "word".
QString withoutLineMarks(QString s)
{
    while (startsWith(s, '<'))
        s.remove(0, 1);
    return s;
}

} // namespace

LineBuilder::LineBuilder(LyricLineState &lines, SongState &song, const TextMeasurer &measurer,
                         const Clock &clock)
    : m_lines(lines), m_song(song), m_measurer(measurer), m_clock(clock)
{
}

qint64 LineBuilder::deadline(qint64 delayMs) const
{
    // The delay is converted through TempoScaledDeadline using the song's tempo percent and the
    // heard clock.
    return TempoScaledDeadline(delayMs, m_song.TempoPercent, m_clock);
}

SongEvent &LineBuilder::record(qint32 i)
{
    return m_song.Table.at(i);
}

qint32 LineBuilder::timeOf(qint32 i)
{
    return record(i).Time;
}

QString &LineBuilder::currentLine()
{
    // Refers to the slot at index LyricLineCount, so LyricLines must already hold that many
    // entries plus one.
    return m_lines.LyricLines[m_lines.LyricLineCount];
}

QString LineBuilder::BuildLyricLines(const QString &text, qint32 i)
{
    // p is the previous syllable's record, read before this call replaces LastLyricIndex.
    const qint32 p = m_lines.LastLyricIndex;
    // No lines yet means a new song, so marks carried over from the last song are dropped.
    if (m_lines.LyricLineCount == 0) {
        m_pendingBreak = false;
        m_pendingBlank = false;
        m_lastSyllableTime = -1;
        m_songMarksLines = false;
    }
    m_lines.SyllableLine = 0;
    m_lines.SyllableColumn = 0;
    record(i).ContinuesSongLine = false;
    if (startsWith(text, '<') || endsWith(text, '|')) // the song's own line marks
        m_songMarksLines = true;

    QString t = text;
    // A syllable that is exactly one blank skips cleaning and is kept as a word boundary.
    if (t != QLatin1String(" ")) {
        t = CleanSyllable(t);
        if (isBlankOnly(t))
            return QString();
    }
    // "<<" becomes "<", so a doubled mark opens only one line.
    if (t.startsWith(QLatin1String("<<")))
        t.remove(0, 1);
    if (m_pendingBreak) {
        m_pendingBreak = false;
        if (!startsWith(t, '<'))
            t.prepend(QLatin1Char('<'));
    }
    // A trailing '|' ends the line after this syllable: the mark is removed and the next call
    // opens a line.
    if (endsWith(t, '|')) {
        t.chop(1);
        m_pendingBreak = true;
    }
    if (m_pendingBlank) {
        m_pendingBlank = false;
        if (!startsWith(t, '<') && !startsWith(t, ' '))
            t.prepend(QLatin1Char(' '));
    }

    // The width limit, and in re-format mode the song's own breaks turned into blanks.
    bool forcedBreak = false;
    double share = WidthShare;
    // Re-format mode, for songs without a lyric track and after the first line, turns the song's
    // own line starts into blanks and leaves breaking to width and pauses. For example "<word"
    // becomes " word", and "< word" also becomes " word".
    if (m_lines.LyricLineCount > 0 && m_settings.CompleteReformat && m_song.LyricTrack < 1) {
        // A bare "<" carries no text and is deferred as a break for the next syllable.
        if (t == QLatin1String("<")) {
            m_pendingBreak = true;
            return QString();
        }
        if (startsWith(t, '<')) {
            forcedBreak = true;
            if (t.size() > 1 && t[1] == QLatin1Char(' '))
                t.remove(0, 1);
            else
                t[0] = QLatin1Char(' ');
        }
        share = ReformatWidthShare;
    }
    // For example a 10000-twip picture gives a limit of 8500, or 9500 in re-format mode.
    const long widthLimit = std::lround(m_measurer.Width() * share);
    // A rule below opens a line where the song's text goes on.
    bool breaksSongLine = false;

    // A pause in the singing at a word boundary opens a line.
    if (m_settings.LineBreakTime > 0 && m_lines.LyricLineCount > 0) {
        const QString &line = currentLine();
        // Only at a word boundary, meaning the line ends in a blank or the syllable starts with
        // one, can a pause open a line.
        if (!line.isEmpty() && !startsWith(t, '<') && (endsWith(line, ' ') || startsWith(t, ' '))) {
            if (timeOf(i) - timeOf(p) > pauseLimit(forcedBreak)) {
                // breaksSongLine stays false when the break replaces a song mark in re-format
                // mode, because the song's own text starts a line there.
                t = QLatin1Char('<') + leftTrimmed(t);
                breaksSongLine = !forcedBreak;
            }
        }
        // Gaps are counted only inside a line, so the pause that opened a line does not enter the
        // average.
        if (!startsWith(t, '<') && m_settings.CompleteReformat && m_song.MelodyNotesSeen &&
            timeOf(p) >= 0)
            countGap(timeOf(i) - timeOf(p));
    }

    // Cuts inside the running text: a new word that no longer fits, a word that runs too long.
    if (!startsWith(t, '<') && m_lines.LyricLineCount > 0 && !currentLine().isEmpty()) {
        const QString &line = currentLine();
        if (startsWith(t, ' ')) {
            if (m_measurer.TextWidth(line + t) > widthLimit) {
                // The leading blank becomes the line mark, so the new line starts with the word
                // itself.
                t = QLatin1Char('<') + t.mid(1);
                breaksSongLine = !forcedBreak;
                if (m_settings.ContinuedLine)
                    markContinued(true);
            }
        } else if (line.size() + t.size() > MaxRunningChars) {
            t.prepend(QLatin1Char('<'));
            breaksSongLine = true;
            if (m_settings.ContinuedLine)
                markContinued(false);
        }
    }

    if (startsWith(t, '<') || m_lines.LyricLineCount == 0) {
        // Opening a line; an empty line left open is used again.
        if (m_lines.LyricLineCount > 0 && isBlankOnly(currentLine()))
            --m_lines.LyricLineCount;
        ++m_lines.LyricLineCount;
        // Grows the list so the new LyricLineCount index is valid.
        while (m_lines.LyricLines.size() <= m_lines.LyricLineCount)
            m_lines.LyricLines.append(QString());
        currentLine().clear();
        if (startsWith(t, '<'))
            t.remove(0, 1);
        if (isBlankOnly(t))
            return QString();
        currentLine() = t;
        // On a repeated line the syllable is not placed, SyllableLine stays 0 and LastLyricIndex
        // stays at p.
        if (replacesRepeatedLine(t, i, p))
            return QString();
        record(i).ContinuesSongLine = breaksSongLine && m_songMarksLines;
    } else {
        QString &line = currentLine();
        // Two blanks meeting are merged; a syllable that was only a blank then adds nothing.
        if (endsWith(line, ' ') && startsWith(t, ' ')) {
            t = leftTrimmed(t);
            if (t.isEmpty())
                return QString();
        }
        line += t;
        // Once the line is too wide and ends in a blank, the next word is made to start a line. A
        // syllable at the same time as the previous one never triggers this.
        if (m_measurer.TextWidth(line) > widthLimit && timeOf(i) != timeOf(p) &&
            endsWith(line, ' ')) {
            if (m_settings.LineBreakTime > 0 && m_song.LyricTrack < 1) {
                // The blank moves to the next syllable, where the rule for a new word that no
                // longer fits cuts the line, applying the continuation mark if that setting is on.
                line.chop(1);
                m_pendingBlank = true;
            } else {
                m_pendingBreak = true;
            }
        }
    }

    m_lines.SyllableLine = m_lines.LyricLineCount;
    // Gives the 1-based column where t starts. For example the line "Hello world" with t "world"
    // gives 11 + 1 - 5 = 7.
    m_lines.SyllableColumn = int(currentLine().size() + 1 - t.size());
    finishPlacedSyllable(i, p);
    return t;
}

int LineBuilder::pauseLimit(bool forcedBreak) const
{
    long limit = m_settings.LineBreakTime;
    const qint32 count = m_lines.SyllableGapCount;
    // With more than 4 counted gaps in re-format mode (and melody notes seen, or more than 15
    // gaps) the limit follows the song's own pace. For example gaps summing 3000 over 10 give an
    // average of 300, so a limit of 900, or 450 raised to the 500 floor for a forced break.
    if (m_settings.CompleteReformat && count > 4 && (m_song.MelodyNotesSeen || count > 15)) {
        const qint32 average = m_lines.SyllableGapSum / count;
        limit = forcedBreak ? std::lround(average * 1.5) : 3L * average;
    }
    return int(std::max(limit, long(MinPauseLimit)));
}

void LineBuilder::countGap(qint32 gap)
{
    ++m_lines.SyllableGapCount;
    m_lines.SyllableGapSum += gap;
    // A gap far above the average (a pause between verses) is not counted.
    const qint32 count = m_lines.SyllableGapCount;
    // For example 5 gaps summing 1000 and a new gap of 1500 give an average of 2500 / 6 = 416;
    // 1500 is above 1248, so it is taken back out.
    if (count > 4 && gap > 3 * (m_lines.SyllableGapSum / count)) {
        --m_lines.SyllableGapCount;
        m_lines.SyllableGapSum -= gap;
    }
}

void LineBuilder::markContinued(bool trimFirst)
{
    QString &line = currentLine();
    // Both the display line and the previous syllable's record text get the mark.
    QString &previous = record(m_lines.LastLyricIndex).Text;
    // The song book joins a marked cut with the next line again: a word cut in the middle gets
    // a bare "_", while a cut between words keeps the blank the new line took away.
    if (m_settings.ChordPrinting && !trimFirst) {
        line += QLatin1Char('_');
        previous += QLatin1Char('_');
        return;
    }
    // Between words the trailing blanks go before " _" is added; a mid-word cut without chord
    // printing keeps the text and adds " _".
    if (trimFirst) {
        line = rightTrimmed(line);
        previous = rightTrimmed(previous);
    }
    line += QLatin1String(" _");
    previous += QLatin1String(" _");
}

bool LineBuilder::replacesRepeatedLine(const QString &t, qint32 i, qint32 p)
{
    // Only songs with a lyric track, from the second syllable on, and text of at least 7
    // characters are checked.
    if (p <= 0 || m_song.LyricTrack < 1 || t.size() < RepeatedLineMinChars)
        return false;
    const qint32 gap = timeOf(i) - timeOf(p);
    // Record i holds the caller's text: compare both texts cleaned and without line marks.
    const bool sameText = withoutLineMarks(CleanSyllable(record(i).Text)) ==
                          withoutLineMarks(CleanSyllable(record(p).Text));
    // Either the same text within 2000 ms, or any text at the very same time, replaces the
    // previous line.
    if (!((sameText && gap < RepeatedLineWindow) || gap == 0))
        return false;
    // Steps back, so currentLine is the line just before the one opened for t; both that line and
    // the previous record take t.
    --m_lines.LyricLineCount;
    currentLine() = t;
    record(p).Text = t;
    return true;
}

void LineBuilder::finishPlacedSyllable(qint32 i, qint32 p)
{
    SongEvent &r = record(i);
    // Equal times are pushed apart by one. For example two syllables at 1200 become 1200 and 1201.
    if (m_lastSyllableTime >= 0 && r.Time == m_lastSyllableTime)
        r.Time += 1;
    m_lastSyllableTime = r.Time;

    // For the first syllable without a lyric track, the countdown runs until that syllable and
    // record 0 takes its time as its duration.
    if (p == 0 && m_song.LyricTrack < 1) {
        m_song.SongTime = deadline(r.Time);
        record(0).Duration = r.Time;
    } else if (p > 0 && (m_song.LyricTrack < 1 || !m_settings.MetaSyllables)) {
        record(p).Duration = r.Time - timeOf(p);
        const qint32 current = m_song.CurrentLyricIndex;
        // When playback is already past p, the deadline is measured from the currently playing
        // syllable instead.
        if (current > p) {
            const qint32 wait = r.Time - timeOf(current);
            if (wait > 0)
                m_song.SongTime = deadline(wait);
        }
    }
    // The last-syllable flag moves from p to i, so only the latest placed record carries it.
    record(p).Flag = 0;
    m_lines.LastLyricIndex = i;
    r.Flag = 1;
}

void LineBuilder::ResetLines()
{
    m_lines.reset();
    m_pendingBreak = false;
    m_pendingBlank = false;
    m_lastSyllableTime = -1;
    m_songMarksLines = false;
}

QString LineBuilder::CleanSyllable(const QString &text)
{
    QString s = text;
    s.remove(QChar(0));
    int pairs = 0;
    for (qsizetype k = s.indexOf(QLatin1String("??")); k >= 0;
         k = s.indexOf(QLatin1String("??"), k)) {
        s.remove(k, 2);
        ++pairs;
    }
    if (pairs >= 2)
        return QString();
    s.remove(QLatin1Char('\n'));
    s.remove(QLatin1Char('\r'));
    // Once any syllable contains a blank, SyllablesHaveBlanks stays set for the rest of the song,
    // until the line state is reset.
    if (!m_lines.SyllablesHaveBlanks && s.contains(QLatin1Char(' ')))
        m_lines.SyllablesHaveBlanks = true;
    // Join marks inside a word: syllables that carry their own blanks just lose them.
    if (m_lines.SyllablesHaveBlanks) {
        s.remove(QLatin1Char('_'));
        s.remove(QLatin1Char('-'));
    } else {
        s.replace(QLatin1Char('_'), QLatin1Char(' '));
        s.replace(QLatin1Char('-'), QLatin1Char(' '));
    }
    return isBlankOnly(s) ? QString() : s;
}

QString LineBuilder::TogliInterrogativi(const QString &text) const
{
    QString s = text;
    // Trailing NUL characters are dropped first; text of only '?' and blanks, or nothing at all,
    // comes back empty.
    while (!s.isEmpty() && s.back() == QChar(0))
        s.chop(1);
    for (QChar c : s) {
        if (c != QLatin1Char('?') && c != QLatin1Char(' '))
            return s;
    }
    return QString();
}

int LineBuilder::lyricPictureWidth() const
{
    return m_measurer.Width();
}

int LineBuilder::lyricTextWidth(const QString &text) const
{
    return m_measurer.TextWidth(text);
}

void LineBuilder::openLyricLine(const QString &text)
{
    m_lines.LyricLines.append(text);
    // Slot 0 is never a line, so the count equals the index of the new last line.
    m_lines.LyricLineCount = int(m_lines.LyricLines.size()) - 1;
}

int LineBuilder::appendToLyricLine(const QString &text)
{
    // Opens an empty line first so there is always a line to extend.
    if (m_lines.LyricLineCount == 0)
        openLyricLine(QString());
    QString &line = m_lines.LyricLines.last();
    // Returns the 1-based column where the appended text starts.
    const int position = int(line.size()) + 1;
    line += text;
    return position;
}

QString LineBuilder::lastLyricLine() const
{
    return m_lines.LyricLineCount > 0 ? m_lines.LyricLines.last() : QString();
}
