#include "mixer/songbook/SongBookLayout.h"

#include "core/ZelUtilities.h"
#include "mixer/songbook/PagePrimitives.h"
#include "mixer/songbook/SongBookCanvas.h"
#include "mixer/songbook/SongBookEvents.h"

#include <QStringList>

namespace {

// More than this between two syllables is a rest in the singing: the next one starts a new
// sentence, and chords heard in it go on a strum row of their own.
constexpr qint32 SingingRestMs = 2850;

// The line builder ends a line it cut with "_": right after the last letter when it cut inside
// a word, after a blank when it cut between words.
bool endsWithMark(const QString &text)
{
    return text.endsWith(QLatin1Char('_'));
}

bool markCutsWord(const QString &text)
{
    return endsWithMark(text) && (text.size() < 2 || text[text.size() - 2] != QLatin1Char(' '));
}

QString withoutMark(QString text)
{
    text.chop(1);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// A piece of lyric parted where its words start: each part is the blanks before a word and
// the word (or the end of the word the piece goes on with); blanks at the end stay with the
// last part. "jah, for e" gives "jah,", " for", " e".
QStringList wordParts(const QString &text)
{
    QStringList parts{QString()};
    for (const QChar c : text) {
        QString &part = parts.last();
        if (c != QLatin1Char(' ') && part.endsWith(QLatin1Char(' ')) && !part.trimmed().isEmpty()) {
            qsizetype wordEnd = part.size();
            while (part[wordEnd - 1] == QLatin1Char(' '))
                --wordEnd;
            const QString blanks = part.mid(wordEnd);
            part.truncate(wordEnd);
            parts.append(blanks);
        }
        parts.last() += c;
    }
    return parts;
}

} // namespace

SongBookLayout::SongBookLayout(PagePrimitives &pages, SongBookEvents &events, qint32 chordTime,
                               QString fontName)
    : m_pages(pages), m_events(events), m_chordTime(chordTime), m_fontName(std::move(fontName))
{
}

bool SongBookLayout::skipped(int i) const
{
    const SongBookEvent &e = m_events.at(i);
    return m_pages.options().OptSkipTitle && e.Kind == SongBookEvent::Lyric && e.Time < m_chordTime;
}

int SongBookLayout::mNextTypo(int i) const
{
    for (int j = i + 1; j <= m_events.count(); ++j) {
        if (skipped(j))
            continue;
        return m_events.at(j).Kind == SongBookEvent::Lyric ? 1 : 0;
    }
    return 9;
}

std::optional<std::pair<int, int>> SongBookLayout::lyricsAround(int i) const
{
    auto isLyric = [this](int j) {
        return m_events.at(j).Kind == SongBookEvent::Lyric && !skipped(j);
    };
    int before = i - 1;
    while (before >= 1 && !isLyric(before))
        --before;
    int after = i + 1;
    while (after <= m_events.count() && !isLyric(after))
        ++after;
    if (before < 1 || after > m_events.count())
        return std::nullopt;
    return std::pair{before, after};
}

bool SongBookLayout::mLyrSameRow(int i) const
{
    const auto around = lyricsAround(i);
    if (!around)
        return false;
    const int line = m_events.at(around->first).Line;
    return line > 0 && line == m_events.at(around->second).Line;
}

int SongBookLayout::TrovaProssimoLyr(int i) const
{
    if (i >= m_events.count())
        return -1;
    for (int j = i + 1; j <= m_events.count(); ++j)
        if (m_events.at(j).Kind == SongBookEvent::Lyric)
            return m_events.at(j).Position == 1 ? j : -1;
    return 0;
}

bool SongBookLayout::insideCutLine(int i) const
{
    const auto around = lyricsAround(i);
    if (!around)
        return false;
    // The syllable after it was joined to the row before, or the line before it carries the
    // line builder's mark of a line it cut.
    return m_events.at(around->second).Position != 1 ||
           endsWithMark(m_events.at(around->first).Text);
}

bool SongBookLayout::singingRestsAt(int i) const
{
    const auto around = lyricsAround(i);
    if (!around)
        return true;
    const auto [before, after] = *around;
    const qint32 pause = m_events.at(after).Time - m_events.at(before).Time;
    return pause > SingingRestMs || accompanimentPlaysAlone(before, after);
}

bool SongBookLayout::accompanimentPlaysAlone(int before, int after) const
{
    // Inside a line of the song's text the singing holds its syllable while the chords change.
    if (m_events.at(after).ContinuesSongLine)
        return false;
    int previous = before - 1;
    while (previous >= 1 &&
           (m_events.at(previous).Kind != SongBookEvent::Lyric || skipped(previous)))
        --previous;
    if (previous < 1)
        return false;
    // The singing's pace here: the last syllable came this long after the one before. The
    // syllables of a replayed row all carry the row's time and tell nothing.
    const qint32 step = m_events.at(before).Time - m_events.at(previous).Time;
    if (step <= 0)
        return false;
    // The next line starts on the last chord before its syllable, and on any chord heard at
    // the same moment.
    int leadIn = after - 1;
    while (leadIn > before && m_events.at(leadIn).Kind != SongBookEvent::Chord)
        --leadIn;
    for (int j = before + 1; j < leadIn; ++j) {
        const SongBookEvent &e = m_events.at(j);
        if (e.Kind == SongBookEvent::Chord && e.Time < m_events.at(leadIn).Time &&
            e.Time - m_events.at(before).Time > step)
            return true;
    }
    return false;
}

bool SongBookLayout::SenzaChordTraLyr(int i) const
{
    bool chordPassed = false;
    for (int j = i + 1; j <= m_events.count() - 1; ++j) {
        const SongBookEvent &e = m_events.at(j);
        if (e.Kind == SongBookEvent::Lyric) {
            if (e.Position == 1)
                return true;
            if (chordPassed)
                return false;
            continue;
        }
        chordPassed = true;
        const SongBookEvent &next = m_events.at(j + 1);
        if (next.Kind == SongBookEvent::Lyric)
            return next.Position == 1;
    }
    return false;
}

void SongBookLayout::PrintChansTwo()
{
    SongBookCanvas &t = m_pages.target();
    t.font = SongBookCanvas::Font{m_fontName, m_pages.options().ChordSize, false, false};
    m_chordLift = 0.83 * t.TextHeight(QStringLiteral("AA"));
    t.font.size = m_pages.options().LyricSize;

    m_pendingChord.clear();
    m_pages.PageFull = false;
    m_prevLyricTime = -999999;
    m_pages.LastChordEndX = 0;
    m_pages.StrumMode = false;
    m_firstLyric = true;
    m_capitalise = false;
    m_wordEnded = true;
    m_pages.PageNumber = 0;
    m_pages.Prn_Intestazione();

    for (int i = 1; i <= m_events.count() && !m_pages.PageFull; ++i) {
        if (m_events.at(i).Kind == SongBookEvent::Lyric)
            layLyric(i);
        else
            layChord(i);
    }
}

void SongBookLayout::layLyric(int i)
{
    const SongBookOptions &opt = m_pages.options();
    SongBookCanvas &t = m_pages.target();
    if (skipped(i))
        return;
    SongBookEvent &e = m_events.at(i);
    QString text = e.Text;
    if (endsWithMark(e.Text)) {
        const int next = TrovaProssimoLyr(i);
        if (next > 0 && joinsNextLine(i, next)) {
            m_events.at(next).Position = 2;
            e.Text.chop(1);
            text = e.Text;
        } else if (next > 0) {
            text = withoutMark(e.Text); // the next line keeps its own row
        }
    }
    if (e.Position == 1 || (opt.OptSkipTitle && m_firstLyric)) {
        m_firstLyric = false;
        m_wordEnded = true; // the row before ended its last word
        if (opt.OptLowcase && e.Time - m_prevLyricTime > SingingRestMs)
            m_capitalise = true;
        if (!m_pages.AtLineStart) {
            if (!m_pendingChord.isEmpty() || !SenzaChordTraLyr(i))
                m_pages.Prn_NewLineTwo();
            else
                m_pages.Prn_NewLine();
        } else if (m_pages.NewLineOwed) {
            m_pages.Prn_NewLine();
            m_pages.NewLineOwed = false;
        }
    }
    if (opt.OptLowcase)
        text = m_capitalise ? ProperCase(text) : text.toLower();
    // A piece that does not end on the row is printed word by word, so that the row moves on
    // between two words wherever the piece's blanks part them; the chord goes over the
    // piece's start.
    QStringList parts = wordParts(text);
    if (parts.size() > 1 && endsOnRow(i, text))
        parts = QStringList{text};
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const QString &part = parts[k];
        const bool startsWord = k > 0 || m_wordEnded || part.startsWith(QLatin1Char(' '));
        const bool wordGoesOn = k + 1 == parts.size() && !part.endsWith(QLatin1Char(' '));
        m_pages.Prn_PrintLyr(part, startsWord && wordGoesOn ? wordRestWidth(i) : 0);
        if (m_pages.PageFull)
            return;
        if (k > 0)
            continue;
        m_pages.AtLineStart = false;
        if (!m_pendingChord.isEmpty()) {
            const double keptX = t.CurrentX, keptY = t.CurrentY;
            printPendingChord();
            t.CurrentX = keptX;
            t.CurrentY = keptY;
            m_pendingChord.clear();
        }
    }
    if (!text.isEmpty() || endsWithMark(e.Text))
        m_wordEnded = text.endsWith(QLatin1Char(' ')) || endsWithMark(e.Text);
    if (opt.OptLowcase)
        m_capitalise = e.Text.trimmed().endsWith(QLatin1Char('.'));
    m_prevLyricTime = e.Time;
}

bool SongBookLayout::endsOnRow(int i, const QString &text) const
{
    const SongBookCanvas &t = m_pages.target();
    QString shown = text;
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    const double rest = text.endsWith(QLatin1Char(' ')) ? 0 : wordRestWidth(i);
    return t.CurrentX + t.TextWidth(shown) + rest <= m_pages.textEdge();
}

bool SongBookLayout::joinsNextLine(int i, int next) const
{
    const SongBookEvent &e = m_events.at(i);
    // A mark alone cuts the word the pieces before it printed, if they ended inside one.
    const bool markAlone = e.Text.size() == 1;
    if (markAlone ? !m_wordEnded : markCutsWord(e.Text))
        return true;
    // A line cut between words joins the next one when the two fit one row of the page.
    const SongBookCanvas &t = m_pages.target();
    const bool opensRow = e.Position == 1 || (m_pages.options().OptSkipTitle && m_firstLyric);
    double x = opensRow ? m_pages.columnLeft() : t.CurrentX;
    QString own = e.Text;
    own.chop(1);
    double width = measured(own);
    if (x + width > m_pages.textEdge()) { // the piece itself goes on a new row
        x = m_pages.columnLeft();
        while (own.startsWith(QLatin1Char(' ')))
            own.remove(0, 1);
        width = measured(own);
    }
    return x + width + measured(lineFrom(next)) <= m_pages.textEdge();
}

QString SongBookLayout::lineFrom(int first) const
{
    QString line = m_events.at(first).Text;
    for (int j = first + 1; j <= m_events.count(); ++j) {
        const SongBookEvent &e = m_events.at(j);
        if (e.Kind != SongBookEvent::Lyric || skipped(j))
            continue;
        if (e.Position == 1)
            break;
        line += e.Text;
    }
    if (endsWithMark(line))
        line.chop(1);
    return line;
}

double SongBookLayout::wordRestWidth(int i) const
{
    if (endsWithMark(m_events.at(i).Text)) // a line cut between words that keeps its row
        return 0;
    QString rest;
    bool carried = false; // the piece before was cut inside the word and goes on at a line start
    for (int j = i + 1; j <= m_events.count(); ++j) {
        const SongBookEvent &e = m_events.at(j);
        if (e.Kind != SongBookEvent::Lyric || skipped(j))
            continue;
        if (e.Position == 1 && !carried)
            break;
        QString piece = e.Text;
        carried = markCutsWord(piece);
        if (carried)
            piece.chop(1);
        const qsizetype blank = piece.indexOf(QLatin1Char(' '));
        if (blank >= 0) {
            rest += piece.left(blank);
            break;
        }
        rest += piece;
    }
    return rest.isEmpty() ? 0 : measured(rest);
}

double SongBookLayout::measured(const QString &text) const
{
    // With the lower-case option every word is measured with its capital: never narrower
    // than what gets printed.
    const QString shown = m_pages.options().OptLowcase ? ProperCase(text) : text;
    return m_pages.target().TextWidth(shown);
}

void SongBookLayout::printPendingChord()
{
    SongBookCanvas &t = m_pages.target();
    double x = m_pages.LyricX;
    QString chord = m_pendingChord;
    t.CurrentY -= m_chordLift;
    if (x > m_pages.columnLeft() && x < m_pages.LastChordEndX + 1.5) {
        x = m_pages.LastChordEndX;
        chord.prepend(QLatin1Char('/'));
    }
    t.CurrentX = x;
    if (x + t.TextWidth(chord) <= m_pages.columnRight())
        m_pages.Prn_PrintChord(chord);
    m_pages.LastChordEndX = t.CurrentX;
}

void SongBookLayout::layChord(int i)
{
    SongBookCanvas &t = m_pages.target();
    const QString &text = m_events.at(i).Text;
    if (m_pages.StrumMode) {
        if (mNextTypo(i) == 1) {
            m_pages.Prn_NewLineTwo();
            m_pages.AtLineStart = true;
            m_pendingChord = text;
            m_pages.StrumMode = false;
        } else {
            m_pages.Prn_PrintChord(text + QStringLiteral("  "));
        }
        return;
    }
    if (mLyrSameRow(i) || mNextTypo(i) == 1 || insideCutLine(i) || !singingRestsAt(i)) {
        m_pendingChord = text;
        return;
    }
    m_pages.StrumMode = true;
    if (t.CurrentX > m_pages.columnLeft())
        m_pages.Prn_NewLine();
    t.CurrentY += 1.6;
    m_pages.Prn_PrintStrum(QStringLiteral("[..]"));
    m_pages.StrumX = t.CurrentX;
    m_pages.Prn_PrintChord(text + QStringLiteral("  "));
    m_pages.NewLineOwed = false;
}
