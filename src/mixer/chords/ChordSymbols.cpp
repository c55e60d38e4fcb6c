/*
 * Converts chord symbols written in a song into a coded form and back again. ParseChordSymbol
 * removes blanks around the slash and detects the notation while the chord list is empty or the
 * notation is still unknown. It then turns Italian roots into English letters and codes each root
 * as a pitch-class character. The result is appended to the song's chord list, and its event
 * record is flagged. TranslateChordText reverses the coding for display and adds a transposition;
 * the helpers read the core's note-name tables.
 */
#include "mixer/chords/ChordSymbols.h"

#include "core/CoreState.h"
#include "core/neighbours/SharedState.h"
#include "playback/SongState.h"

namespace {

QString trimBlanks(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// Splits at the first "/": the chord part, and the bass part (null when there is no "/").
std::pair<QString, QString> splitAtSlash(const QString &s)
{
    const qsizetype slash = s.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {s, QString()};
    return {s.left(slash), s.mid(slash + 1)};
}

QString joinParts(const QString &chord, const QString &bass)
{
    return bass.isNull() ? chord : chord + QLatin1Char('/') + bass;
}

const std::array<QString, 12> &sharpNames()
{
    return coreState().NoteNamesSharp;
}

} // namespace

QString ChordSymbols::NoteName(int pc, bool italian)
{
    // The double modulo keeps negative classes in 0..11, so -1 gives 11. An entry's first two
    // characters are the English name and the rest is the Italian one.
    const QString &name = coreState().NoteNamesFlat[std::size_t(((pc % 12) + 12) % 12)];
    return italian ? name.mid(2) : name.left(2);
}

QString ChordSymbols::TranslateChordText(const QString &coded, bool italian, int transpose)
{
    // mid(1) drops the leading marker. An empty chord part ends the loop, so the bass is not shown
    // either.
    const auto [chord, bass] = splitAtSlash(coded.mid(1));
    QString result;
    const QString parts[] = {chord, bass};
    for (int k = 0; k < 2; ++k) {
        const QString &part = parts[k];
        if (part.isEmpty())
            break;
        if (k == 1)
            result += QLatin1Char('/');
        // Only "%" followed by a pitch-class code is coded; a song's own "%%X" is text.
        const bool coded =
            part.startsWith(QLatin1Char('%')) && part.size() >= 2 && part[1].unicode() <= 11;
        if (!coded) {
            result += part;
            continue;
        }
        // NoteName wraps the code plus transpose, so code 10 with transpose 3 names class 1; the
        // rest of the part (m7) is appended unchanged.
        result += NoteName(part[1].unicode() + transpose, italian) + part.mid(2);
    }
    return result;
}

QString ChordSymbols::NormalizeChordText(const QString &name)
{
    QString out = trimBlanks(name);
    out.remove(QLatin1Char(' '));
    return out;
}

int ChordSymbols::detectNotation(const QString &symbol)
{
    // The two-character test against each sharp name's syllable runs first, so a symbol that
    // matches both tests counts as Italian.
    const QString two = symbol.mid(1, 2).toUpper();
    const QString one = symbol.mid(1, 1).toUpper();
    for (const QString &entry : sharpNames())
        if (entry.mid(2, 2).toUpper() == two)
            return Italian;
    for (const QString &entry : sharpNames())
        if (!one.isEmpty() && entry.left(1) == one)
            return English;
    return Unknown;
}

// "LA" -> "A", "SIb7" -> "Bb7"; SOL (entries 7 and 8) loses three characters.
QString ChordSymbols::italianToEnglish(const QString &part)
{
    const auto &names = sharpNames();
    for (int i = 0; i < 12; ++i) {
        if (names[std::size_t(i)].mid(2, 2).compare(part.left(2), Qt::CaseInsensitive) != 0)
            continue;
        const int syllable = (i == 7 || i == 8) ? 3 : 2;
        return names[std::size_t(i)].left(1) + part.mid(syllable);
    }
    return part;
}

QString ChordSymbols::codePart(QString part)
{
    int accidental = 0;
    // A "#" or "b"/"B" in the second place is an accidental. It is blanked so that trimBlanks
    // removes it from the rest. The class is the index of the first entry with the same letter
    // plus the accidental, wrapped, so entry 0 with "b" gives 11.
    if (part.mid(1, 1) == QLatin1String("#"))
        accidental = 1;
    else if (part.mid(1, 1).toUpper() == QLatin1String("B"))
        accidental = -1;
    if (accidental != 0)
        part[1] = QLatin1Char(' ');
    const auto &names = sharpNames();
    for (int i = 0; i < 12; ++i) {
        if (names[std::size_t(i)].left(1) != part.left(1))
            continue;
        const int pc = (i + accidental + 12) % 12;
        return QLatin1Char('%') + QChar(ushort(pc)) + trimBlanks(part.mid(1));
    }
    return part;
}

QString ChordSymbols::ParseChordSymbol(const QString &text, qint32 eventIndex)
{
    // These are zeroed first, so a blank symbol, which returns early, leaves both at 0.
    m_chordMark = 0;
    m_chordShift = 0;
    QString copy = text;
    copy.remove(QChar(0));
    // The first character is the caller's marker: a symbol of blanks alone is no chord.
    if (trimBlanks(copy.mid(1)).isEmpty())
        return {};
    if (const qsizetype slash = copy.indexOf(QLatin1Char('/')); slash >= 0)
        copy = trimBlanks(copy.left(slash)) + QLatin1Char('/') + trimBlanks(copy.mid(slash + 1));

    // Once the notation is detected, it holds for the song's later chords; only an empty list or
    // an unknown result makes the next symbol detect it again.
    if (m_songChords.isEmpty() || m_notation == Unknown)
        m_notation = detectNotation(copy);

    QString result = copy;
    if (m_notation != Unknown) {
        auto [chord, bass] = splitAtSlash(copy.mid(1));
        if (m_notation == Italian) {
            if (!chord.isEmpty())
                chord = italianToEnglish(chord);
            if (!bass.isEmpty())
                bass = italianToEnglish(bass);
        }
        if (!chord.isEmpty())
            chord = codePart(chord);
        if (!bass.isEmpty())
            bass = codePart(bass);
        result = QLatin1Char('%') + joinParts(chord, bass);
    }

    m_songChords << result;
    // The mark is the 1-based number of the chord just added, the n that SongChord takes.
    m_chordMark = SongChordCount();
    m_chordShift = 1;
    markChordRecord(eventIndex);
    return result;
}

// The previous chord record lasts until this one; this one is the newest.
void ChordSymbols::markChordRecord(qint32 eventIndex)
{
    if (!m_song)
        return;
    SongTable &table = m_song->Table;
    // Index 0 counts as invalid, so the value 0 in m_lastChordEvent means no chord record has been
    // marked yet.
    const auto valid = [&](qint32 i) { return i > 0 && i < qint32(table.MsgTable.size()); };
    if (!valid(eventIndex))
        return;
    if (valid(m_lastChordEvent)) {
        SongEvent &previous = table.at(m_lastChordEvent);
        previous.Flag = 0;
        // The duration is the gap between the two records' times: a chord at 480 followed by one
        // at 960 lasts 480.
        previous.Duration = table.at(eventIndex).Time - previous.Time;
    }
    m_lastChordEvent = eventIndex;
    table.at(eventIndex).Flag = 2;
}

QString ChordSymbols::SongChord(int n) const
{
    return n >= 1 && n <= SongChordCount() ? m_songChords[n - 1] : QString();
}

void ChordSymbols::ResetSongChords()
{
    m_songChords.clear();
    m_chordMark = 0;
    m_chordShift = 0;
    m_lastChordEvent = 0;
}
