#include "core/ZelvioMod.h"

#include "core/IndexMarkerHost.h"
#include "core/ZelUtilities.h"

#include <cmath>

namespace {

constexpr int AuthorSlots = 10;
constexpr int AuthorSlotWidth = 100;
// The last slot is kept for the swapped pair, so words go into slots 2..9 at most.
constexpr int LastWordSlot = AuthorSlots - 1;

// `value` rounded to the nearest whole number, zero-padded to at least `digits` digits.
QString padded(double value, int digits)
{
    return QString::number(static_cast<qint64>(std::round(value))).rightJustified(digits, u'0');
}

bool isRootLetter(QChar c)
{
    return c.unicode() >= 'A' && c.unicode() <= 'G';
}

// Writes `text`, cut to one slot, into slot `slot` (1-based) of the author search terms.
void writeSlot(QString &terms, int slot, const QString &text)
{
    terms.replace((slot - 1) * AuthorSlotWidth, AuthorSlotWidth,
                  text.left(AuthorSlotWidth).leftJustified(AuthorSlotWidth, u' '));
}

QString readSlot(const QString &terms, int slot)
{
    return TrimBlanks(terms.mid((slot - 1) * AuthorSlotWidth, AuthorSlotWidth));
}

} // namespace

QString FormatTime(float seconds)
{
    // Single precision on purpose: 59.9996 s shows as 00:59:1000, as the display always has.
    const float minutes = std::floor(seconds / 60.0f);
    const float rest = seconds - minutes * 60.0f;
    const float wholeSeconds = std::floor(rest);
    const float milliseconds = (rest - wholeSeconds) * 1000.0f;
    return padded(minutes, 2) + u':' + padded(wholeSeconds, 2) + u':' + padded(milliseconds, 3);
}

bool IsChordRoot(const QString &text)
{
    return (text.size() == 14 || text.size() == 15) && isRootLetter(text.front());
}

bool IsChordSymbol(const QString &text)
{
    if (text.size() > 18 || text.isEmpty() || !isRootLetter(text.front()))
        return false;

    QString suffix = text.mid(1).toUpper();
    while (suffix.startsWith(u' '))
        suffix.remove(0, 1);
    if (suffix.isEmpty())
        return true;

    const QChar first = suffix.front();
    if (first == u'+' || first == u'/' || first == u'-' || first == u'#')
        return true;
    if (first.unicode() >= '1' && first.unicode() <= '9')
        return true;
    if (suffix.startsWith(u"SUS") || suffix.startsWith(u"M7"))
        return true;
    if ((suffix.startsWith(u"M/") && suffix.size() >= 3) || suffix == u"M")
        return true;
    for (const char16_t *quality : {u"MIN", u"MAJ", u"ADD", u"DIM", u"AUG"}) {
        if (suffix.startsWith(QStringView(quality)))
            return true;
    }
    // A flat is seen in the text's own case: "Bb" is B flat, "CB" is no chord.
    return TrimBlanks(text.mid(1)).startsWith(u'b');
}

QString SqlQuote(const QString &text)
{
    QString quoted = text;
    for (qsizetype p = quoted.indexOf(u'\''); p >= 0; p = quoted.indexOf(u'\'', p + 2)) {
        if (p + 1 >= quoted.size() || quoted.at(p + 1) != u'\'')
            quoted.insert(p + 1, u'\'');
    }
    return quoted;
}

QString CleanAuthorName(QString &name)
{
    for (QChar &c : name) {
        if (QStringView(u".-,@#\\/()*+").contains(c))
            c = u' ';
    }

    // A name longer than one slot runs on into the following ones until words overwrite them.
    QString terms(AuthorSlots * AuthorSlotWidth, u' ');
    const QString whole = TrimBlanks(name).left(terms.size());
    terms.replace(0, whole.size(), whole);

    int k = 1;       // last slot written
    qsizetype w = 0; // start of the current word
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A blank after fewer than 3 characters does not end the word.
        if (name.at(i) != u' ' || i - w <= 2)
            continue;
        if (k < LastWordSlot)
            writeSlot(terms, ++k, name.mid(w, i - w + 1));
        w = i + 1;
    }
    if (w < name.size() && k >= 2 && k < LastWordSlot)
        writeSlot(terms, ++k, name.mid(w));
    if (k >= 3)
        writeSlot(terms, k + 1, readSlot(terms, 3) + u' ' + readSlot(terms, 2));
    return terms;
}

void SetIndexMarker(IndexMarkerHost &host)
{
    const qint32 position = host.mMidiOutPosition();
    const IndexMarkerHost::MsgRecord record = host.MsgTableRecord(host.FindMsgAtTime(1, position));
    const QString caption = QString::number(record.Bar) + u':' + QString::number(record.Beat);
    qint16 returned = 0;
    host.AddMarker(caption, record.Bar, record.Beat, record.Time, 0, returned);
}
