/*
 * Checks message catalogues made of number, tab and text lines. readEntries parses one file into a
 * number-sorted map and adds its faults to the caller's list. catalogueFaults reads the English
 * and the translated file into one fault list, compares each English message with its translation
 * through shapeFaults, then names translated numbers English lacks. blankBeforeMarkFaults scans
 * one catalogue for blanks before "?" or "!". Faults come in that order: reading faults of each
 * file, then per English number ascending, then unknown numbers ascending.
 */
#include "platform/CatalogueCheck.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <map>

namespace {

using Entries = std::map<int, QString>;

// Reads `number<TAB>text` lines, keeping each text as written ("\n" stays two characters).
Entries readEntries(const QString &path, QStringList &faults)
{
    Entries entries;
    QFile file(path);
    // An unreadable file yields one fault and no entries; read as the translation, every English
    // message then also counts as missing.
    if (!file.open(QIODevice::ReadOnly)) {
        faults << QStringLiteral("%1: cannot be read").arg(path);
        return entries;
    }
    QByteArray bytes = file.readAll();
    // A UTF-8 byte order mark is dropped so that the first number still parses.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // A final newline leaves an empty last element, which the blank check below skips.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // Lines ending in CR LF lose the CR, so it never reaches the text.
        if (line.endsWith('\r'))
            line.chop(1);
        // Blank lines are skipped, but i still counts them, so the line numbers in faults match
        // the file.
        if (line.trimmed().isEmpty())
            continue;
        const QString where = QStringLiteral("line %1").arg(i + 1);
        const qsizetype tab = line.indexOf('\t');
        bool ok = false;
        // tab > 0 requires a number before the tab; a line with no tab, or starting with one,
        // leaves ok false.
        const int number = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        if (!ok) {
            faults << where + QStringLiteral(": not \"number<TAB>text\"");
            continue;
        }
        // A fresh stateless decoder per line makes hasError refer to this line only.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8(line.mid(tab + 1));
        // A text that fails to decode is still stored and compared.
        if (utf8.hasError())
            faults << QStringLiteral("message %1 (%2): not valid UTF-8").arg(number).arg(where);
        if (!entries.emplace(number, text).second)
            faults << QStringLiteral("message %1 (%2): number repeated").arg(number).arg(where);
    }
    return entries;
}

QString placeholders(const QString &text)
{
    // Matches a percent sign and its digits, e.g. "%1" and "%2" in "%1: %2".
    static const QRegularExpression marker(QStringLiteral("%\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch &m : marker.globalMatch(text))
        found << m.captured();
    // Sorting makes the order in the text not matter: "%2 %1" agrees with "%1 %2", but "%1 %1"
    // still differs, as repeats are kept.
    std::sort(found.begin(), found.end());
    return found.join(' ');
}

qsizetype leadingBlanks(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n].isSpace())
        ++n;
    return n;
}

qsizetype trailingBlanks(const QString &text)
{
    qsizetype n = 0;
    // Counts from the end; for an all-blank text both counts equal its length.
    while (n < text.size() && text[text.size() - 1 - n].isSpace())
        ++n;
    return n;
}

// What must agree between an English text and its translation, one line per kind.
QStringList shapeFaults(const QString &english, const QString &translated)
{
    QStringList faults;
    auto compare = [&faults](const QString &what, const QString &theirs, const QString &ours) {
        if (theirs != ours)
            faults << QStringLiteral("%1 \"%2\" in English, \"%3\" here").arg(what, theirs, ours);
    };
    compare(QStringLiteral("placeholders"), placeholders(english), placeholders(translated));
    // Every "&" counts, so "&&" counts two.
    compare(QStringLiteral("& marks"), QString::number(english.count('&')),
            QString::number(translated.count('&')));
    // Counts the two-character backslash n as written in the file, since readEntries keeps it
    // unexpanded.
    compare(QStringLiteral("line breaks"), QString::number(english.count(QStringLiteral("\\n"))),
            QString::number(translated.count(QStringLiteral("\\n"))));
    compare(QStringLiteral("leading blanks"), QString::number(leadingBlanks(english)),
            QString::number(leadingBlanks(translated)));
    compare(QStringLiteral("trailing blanks"), QString::number(trailingBlanks(english)),
            QString::number(trailingBlanks(translated)));
    return faults;
}

} // namespace

QStringList catalogueFaults(const QString &englishPath, const QString &translatedPath)
{
    QStringList faults;
    const Entries english = readEntries(englishPath, faults);
    const Entries translated = readEntries(translatedPath, faults);
    for (const auto &[number, text] : english) {
        const auto found = translated.find(number);
        if (found == translated.end()) {
            faults << QStringLiteral("message %1: missing").arg(number);
            continue;
        }
        // An empty translation of a non-empty text is named once and skips the shape checks.
        if (found->second.isEmpty() && !text.isEmpty()) {
            faults << QStringLiteral("message %1: empty").arg(number);
            continue;
        }
        for (const QString &fault : shapeFaults(text, found->second))
            faults << QStringLiteral("message %1: %2").arg(number).arg(fault);
    }
    for (const auto &entry : translated) {
        if (!english.count(entry.first))
            faults << QStringLiteral("message %1: not in the English catalogue").arg(entry.first);
    }
    return faults;
}

QStringList blankBeforeMarkFaults(const QString &path)
{
    // match finds only the first blank before a mark, so each message gives at most one fault.
    static const QRegularExpression blankBeforeMark(QStringLiteral("\\s+([?!])"));
    QStringList faults;
    // Faults found while reading come before those found in the texts.
    for (const auto &[number, text] : readEntries(path, faults)) {
        const QRegularExpressionMatch m = blankBeforeMark.match(text);
        if (m.hasMatch())
            faults << QStringLiteral("message %1: a blank before \"%2\" in \"%3\"")
                          .arg(number)
                          .arg(m.captured(1), text);
    }
    return faults;
}
