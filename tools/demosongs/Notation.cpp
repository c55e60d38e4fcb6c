/*
 * Turns the hand-written notation of the demo songs into ticks and MIDI keys. It reads pitches,
 * note values, melodies with pickups, ties and slurs, chord bars and hyphenated lyrics.
 * parseMelody feeds each bar through appendNotes and parseToken, carrying an open tie across bar
 * lines. parseChords shares each bar's beats among its chords, and parseLyrics adds the line and
 * word marks of karaoke text. All malformed input throws NotationError naming the text at fault.
 */
#include "Notation.h"

#include <QRegularExpression>

namespace Notation {
namespace {

[[noreturn]] void fail(const QString &what)
{
    throw NotationError(what.toStdString());
}

// The letters w h q e s give 16, 8, 4, 2 and 1 sixteenths, and a trailing "." adds half, so "q."
// is 6 sixteenths.
int noteValueTicks(const QString &value)
{
    static const QString letters = QStringLiteral("whqes");
    static const int sixteenths[] = {16, 8, 4, 2, 1};
    const int index = value.isEmpty() ? -1 : int(letters.indexOf(value[0]));
    if (index < 0 || value.size() > 2 || (value.size() == 2 && value[1] != '.'))
        fail(QStringLiteral("bad note value \"%1\"").arg(value));
    const int ticks = sixteenths[index] * TicksPerSixteenth;
    return value.size() == 2 ? ticks * 3 / 2 : ticks;
}

struct Token {
    bool rest = false;
    bool slurred = false;
    bool tiedToNext = false;
    int key = 0;
    int length = 0;
};

// A token such as "~E4:q-" is read as an optional "~" slur (sharing the previous syllable), then a
// pitch or "r", then ":" and a value, then an optional "-" that ties it to the next token.
Token parseToken(QString text)
{
    Token token;
    if (text.startsWith('~')) {
        token.slurred = true;
        text.remove(0, 1);
    }
    if (text.endsWith('-')) {
        token.tiedToNext = true;
        text.chop(1);
    }
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        fail(QStringLiteral("note \"%1\" has no value").arg(text));
    const QString pitch = text.left(colon);
    token.length = noteValueTicks(text.mid(colon + 1));
    token.rest = pitch == QLatin1String("r");
    if (token.rest && (token.slurred || token.tiedToNext))
        fail(QStringLiteral("a rest cannot be slurred or tied"));
    if (!token.rest)
        token.key = parseKey(pitch);
    return token;
}

// Appends the notes of `text` from `start` on; returns where the last one ends. A tie carried
// in from the notes before is passed in `openTie` and left there when the text ends in one.
int appendNotes(const QString &text, int start, QList<MelodyNote> &notes, bool &openTie)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    int time = start;
    for (const QString &word : text.split(blanks, Qt::SkipEmptyParts)) {
        const Token token = parseToken(word);
        // A tied continuation lengthens the previous note instead of adding one, so its pitch must
        // match. Its own "-" keeps the tie open.
        if (openTie) {
            if (token.rest || token.key != notes.last().key)
                fail(QStringLiteral("a tie ends on \"%1\", not on the same pitch").arg(word));
            notes.last().length += token.length;
        } else if (!token.rest) {
            if (token.slurred && notes.isEmpty())
                fail(QStringLiteral("the first note cannot be slurred"));
            notes.append({token.key, time, token.length, !token.slurred});
        }
        openTie = token.tiedToNext;
        time += token.length;
    }
    return time;
}

} // namespace

// C4 is 60: "C4" gives 0 + 12 * 5. Accidentals can cross the octave, so "Cb4" gives 59 and "B#4"
// gives 72. Octaves are one digit.
int parseKey(const QString &pitch)
{
    static const QRegularExpression form(QStringLiteral("^([A-G])([#b]?)(\\d)$"));
    const QRegularExpressionMatch match = form.match(pitch);
    if (!match.hasMatch())
        fail(QStringLiteral("bad pitch \"%1\"").arg(pitch));
    static const int naturals[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    int key = naturals[match.captured(1)[0].unicode() - 'A'];
    if (match.captured(2) == QLatin1String("#"))
        ++key;
    else if (match.captured(2) == QLatin1String("b"))
        --key;
    return key + 12 * (match.captured(3).toInt() + 1);
}

Melody parseMelody(const QString &pickup, const QString &bars, int barTicks)
{
    Melody melody;
    QList<MelodyNote> &notes = melody.notes;
    bool openTie = false;

    // The pickup is measured first, then laid out so that it ends on the first bar line.
    QList<MelodyNote> scratch;
    bool scratchTie = false;
    // A measuring pass with its own scratch notes and tie flag finds the pickup's length. For
    // example, "G4:e A4:e" lasts 4 sixteenths, and the real pass then lays it out from -4
    // sixteenths to 0.
    melody.pickupTicks = appendNotes(pickup, 0, scratch, scratchTie);
    if (melody.pickupTicks >= barTicks)
        fail(QStringLiteral("the pickup is a whole bar or longer"));
    // openTie is shared by the pickup and the bars, so a tie may run from the pickup into bar 1.
    appendNotes(pickup, -melody.pickupTicks, notes, openTie);

    const QStringList barTexts = bars.split('|');
    int time = 0;
    for (qsizetype i = 0; i < barTexts.size(); ++i) {
        const int end = appendNotes(barTexts[i], time, notes, openTie);
        // Each bar must fill barTicks exactly; an empty melody string is a single empty bar and
        // fails here.
        if (end - time != barTicks)
            fail(QStringLiteral("bar %1 (\"%2\") lasts %3 sixteenths, not %4")
                     .arg(i + 1)
                     .arg(barTexts[i].trimmed())
                     .arg((end - time) / TicksPerSixteenth)
                     .arg(barTicks / TicksPerSixteenth));
        time = end;
    }
    if (openTie)
        fail(QStringLiteral("the melody ends in a tie"));
    melody.bars = int(barTexts.size());
    return melody;
}

Chord parseChord(const QString &symbol)
{
    static const QRegularExpression form(QStringLiteral("^([A-G][#b]?)(.*)$"));
    const QRegularExpressionMatch match = form.match(symbol);
    if (!match.hasMatch())
        fail(QStringLiteral("bad chord \"%1\"").arg(symbol));
    static const QList<QPair<QString, QList<int>>> qualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"6", {0, 4, 7, 9}}, {"dim", {0, 3, 6}},   {"sus4", {0, 5, 7}},
    };
    Chord chord;
    chord.symbol = symbol;
    // The octave is arbitrary; taking the key mod 12 leaves the pitch class, e.g. "F#m7" gives 6
    // with intervals 0 3 7 10.
    chord.root = parseKey(match.captured(1) + '4') % 12;
    for (const auto &[name, intervals] : qualities) {
        if (name == match.captured(2)) {
            chord.intervals = intervals;
            return chord;
        }
    }
    fail(QStringLiteral("unknown chord quality in \"%1\"").arg(symbol));
}

// With 4 beats, "C G:1" gives C 3 beats and G 1, and "C F" gives 2 each. "C:3" alone and "C F G"
// both fail. A count that toInt cannot read becomes 0 and is shared.
QList<ChordAt> parseChords(const QString &bars, int beatsPerBar)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QList<ChordAt> chords;
    int barStart = 0;
    for (const QString &bar : bars.split('|')) {
        struct Entry {
            QString symbol;
            int beats; // 0 = a share of what is left
        };
        QList<Entry> entries;
        int fixedBeats = 0, shared = 0;
        for (const QString &word : bar.split(blanks, Qt::SkipEmptyParts)) {
            const QStringList parts = word.split(':');
            const int beats = parts.size() > 1 ? parts[1].toInt() : 0;
            entries.append({parts[0], beats});
            fixedBeats += beats;
            shared += beats == 0 ? 1 : 0;
        }
        const int left = beatsPerBar - fixedBeats;
        if (entries.isEmpty() || left < 0 || (shared > 0 && left % shared != 0) ||
            (shared == 0 && left != 0))
            fail(QStringLiteral("chord bar \"%1\" does not fill %2 beats")
                     .arg(bar.trimmed())
                     .arg(beatsPerBar));
        int time = barStart;
        for (const Entry &entry : entries) {
            chords.append({time, parseChord(entry.symbol)});
            time += (entry.beats > 0 ? entry.beats : left / shared) * TicksPerQuarter;
        }
        barStart += beatsPerBar * TicksPerQuarter;
    }
    return chords;
}

// Lines split at "/", words at blanks and syllables at "-". The first syllable of the first line
// gets "\", the first of every other line "/", and the first of every other word a blank. So
// "Twin-kle twin-kle / How I" gives "\Twin" "kle" " twin" "kle" "/How" " I".
QStringList parseLyrics(const QString &words)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList syllables;
    const QStringList lines = words.split('/');
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QStringList lineWords = lines[l].split(blanks, Qt::SkipEmptyParts);
        if (lineWords.isEmpty())
            fail(QStringLiteral("an empty lyric line"));
        for (qsizetype w = 0; w < lineWords.size(); ++w) {
            const QStringList parts = lineWords[w].split('-');
            for (qsizetype s = 0; s < parts.size(); ++s) {
                if (parts[s].isEmpty())
                    fail(QStringLiteral("an empty syllable in \"%1\"").arg(lineWords[w]));
                QString text = parts[s];
                if (s == 0 && w == 0)
                    text.prepend(l == 0 ? '\\' : '/');
                else if (s == 0)
                    text.prepend(' ');
                syllables.append(text);
            }
        }
    }
    return syllables;
}

} // namespace Notation
