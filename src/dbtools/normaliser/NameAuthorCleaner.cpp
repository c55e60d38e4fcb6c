/*
 * Turns a song's author and name fields into candidate author and name lists and into one proposed
 * author text and name text. The untouched fields are offered first. Then the name loses edge
 * characters, a known suffix, underscores and bracketed parts, a long enough bracket being offered
 * as the author. The name is then split at the first hyphen whose left part has more than two
 * characters, and a blank is put before capitals joined to the character before them. The bracket,
 * hyphen and split-author steps overwrite authorText; the later steps set it only while it is
 * still empty.
 */
#include "dbtools/normaliser/NameAuthorCleaner.h"

#include "core/ZelUtilities.h"

namespace {

// Only the leading set holds digits, so an author's trailing digits survive.
const QString LeadingSet = QStringLiteral("0123456789_: -#.,|!^'/%$\"\"");
const QString TrailingSet = QStringLiteral("_: -#.,|!^'/%$\"\"");
// An author that keeps its edges whatever they are (a band name made of digits).
const QString KeptEdges = QStringLiteral("883");

void stripLeading(QString &text, const QString &set)
{
    // A text starting with "883" is left whole; the test is repeated on each pass.
    while (!text.isEmpty() && !text.startsWith(KeptEdges) && set.contains(text.front()))
        text.remove(0, 1);
}

void stripTrailing(QString &text, const QString &set)
{
    while (!text.isEmpty() && !text.startsWith(KeptEdges) && set.contains(text.back()))
        text.chop(1);
}

void dropSuffix(QString &name)
{
    static const char *const suffixes[] = {"-K", " K", "_K", "K-", "-LIVE", " LIVE", "-MLIVE"};
    const QString upper = name.toUpper();
    for (const char *suffix : suffixes) {
        // Case is ignored and only the first suffix that matches is dropped: "Song-K" becomes
        // "Song", and "Song-LIVE" becomes "Song".
        if (upper.endsWith(QLatin1String(suffix))) {
            name.chop(qsizetype(qstrlen(suffix)));
            return;
        }
    }
}

void shrinkBlanks(QString &text)
{
    // Each run of spaces becomes one space: "a   b" becomes "a b".
    for (qsizetype i = 1; i < text.size();) {
        if (text[i] == QLatin1Char(' ') && text[i - 1] == QLatin1Char(' '))
            text.remove(i, 1);
        else
            ++i;
    }
}

bool isUpperLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// A blank before each capital that follows a lower-case letter, a digit or a sign; the first
// and the last character are never examined.
QString splitJoinedWords(QString text)
{
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        const QChar before = text[i - 1];
        // toLower leaves lower-case letters, digits and signs unchanged, so "LoveMe" gives "Love
        // Me", while "ABC" and a final capital, as in "AbC", stay as they are.
        if (isUpperLetter(text[i]) && before != QLatin1Char(' ') && before.toLower() == before)
            text.insert(i++, QLatin1Char(' '));
    }
    return text;
}

} // namespace

QString NameAuthorCleaner::sentenceCase(const QString &text)
{
    QString out = text.toLower();
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

NameAuthorProposal NameAuthorCleaner::clean(const QString &authorIn, const QString &nameIn)
{
    NameAuthorProposal p;
    QString author = authorIn.trimmed();
    QString name = nameIn.trimmed();
    if (!author.isEmpty())
        p.authors << ProperCase(author);
    if (!name.isEmpty()) {
        p.authors << ProperCase(name);
        p.names << sentenceCase(name);
    }
    if (!author.isEmpty())
        p.names << sentenceCase(author);

    stripLeading(author, LeadingSet);
    stripTrailing(author, TrailingSet);
    stripLeading(name, LeadingSet);
    stripTrailing(name, LeadingSet); // a name loses trailing digits, an author keeps them
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    dropSuffix(name);
    // A single underscore with no hyphen becomes a hyphen, so "Artist_Song" is split into author
    // and title below; any other underscores become blanks.
    if (name.count(QLatin1Char('_')) == 1 && !name.contains(QLatin1Char('-')))
        name.replace(QLatin1Char('_'), QLatin1Char('-'));
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    shrinkBlanks(name);
    shrinkBlanks(author);

    for (const auto &[open, close] : {std::pair{'(', ')'}, std::pair{'[', ']'}}) {
        for (;;) {
            const qsizetype start = name.indexOf(QLatin1Char(open));
            const qsizetype end = start < 0 ? -1 : name.indexOf(QLatin1Char(close), start + 1);
            if (start < 0 || end < 0)
                break;
            // A gap of at least 4 means at least three characters inside: "(Live)" has start 0 and
            // end 5, so "Live" is offered as the author, while "(ab)" is only removed. The
            // brackets and their contents go in both cases, until no pair is left.
            if (end - start >= 4) {
                QString inner = name.mid(start + 1, end - start - 1);
                inner.replace(QLatin1Char('-'), QLatin1Char(' '));
                inner.replace(QLatin1Char('_'), QLatin1Char(' '));
                p.authors << ProperCase(inner);
                p.authorText = ProperCase(inner);
            }
            name.remove(start, end - start + 1);
        }
    }

    for (qsizetype hyphen; (hyphen = name.indexOf(QLatin1Char('-'))) >= 0;) {
        const QString left = name.left(hyphen).trimmed();
        const QString right = name.mid(hyphen + 1);
        name = right;
        if (left.size() <= 2)
            continue; // a track number or the like
        p.authors << ProperCase(left) << ProperCase(right.trimmed());
        p.authorText = ProperCase(left);
        author = left;
        p.names << left;
        break;
    }

    name = splitJoinedWords(name);
    const QString splitAuthor = splitJoinedWords(author);
    // When the split changed the author, it overwrites any author text proposed earlier.
    if (splitAuthor != author)
        p.authorText = author = splitAuthor;
    if (!author.isEmpty()) {
        author = ProperCase(author);
        p.authors << author;
        if (p.authorText.isEmpty())
            p.authorText = author;
    }
    name = name.trimmed();
    if (!name.isEmpty()) {
        name = sentenceCase(name);
        p.names << name;
        p.nameText = name;
        p.authors << ProperCase(name);
        if (p.authorText.isEmpty())
            p.authorText = ProperCase(name);
    }
    return p;
}
