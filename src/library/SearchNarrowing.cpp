#include "library/SearchNarrowing.h"

#include "platform/db/JetLike.h"

#include <QStringList>

#include <optional>

namespace {

// A statement cut into its text outside string literals (one piece per gap, literals marked
// by their index) and its literals, unquoted.
struct Pieces {
    QString outside;
    QStringList literals;
};

std::optional<Pieces> cut(const QString &sql)
{
    Pieces p;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c != QLatin1Char('\'')) {
            p.outside += c;
            ++i;
            continue;
        }
        QString literal;
        ++i;
        for (;;) {
            if (i >= sql.size())
                return std::nullopt; // an open literal
            if (sql.at(i) == QLatin1Char('\'')) {
                if (i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('\'')) {
                    literal += QLatin1Char('\'');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            literal += sql.at(i++);
        }
        p.outside += QStringLiteral("'%1'").arg(p.literals.size());
        p.literals << literal;
    }
    return p;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Words whose presence can make a longer pattern select more rows, or select rows the
// previous result did not hold.
bool isRiskyWord(const QString &upper)
{
    static const QStringList words{
        QStringLiteral("NOT"),     QStringLiteral("EXCEPT"),   QStringLiteral("INTERSECT"),
        QStringLiteral("UNION"),   QStringLiteral("CASE"),     QStringLiteral("WHEN"),
        QStringLiteral("IIF"),     QStringLiteral("IS"),       QStringLiteral("ISNULL"),
        QStringLiteral("NOTNULL"), QStringLiteral("LIMIT"),    QStringLiteral("OFFSET"),
        QStringLiteral("GROUP"),   QStringLiteral("HAVING"),   QStringLiteral("JOIN"),
        QStringLiteral("ON"),      QStringLiteral("DISTINCT"), QStringLiteral("IN"),
        QStringLiteral("EXISTS"),  QStringLiteral("BETWEEN"),  QStringLiteral("GLOB"),
        QStringLiteral("MATCH"),   QStringLiteral("REGEXP"),   QStringLiteral("ESCAPE"),
        QStringLiteral("OVER"),    QStringLiteral("WITH"),     QStringLiteral("VALUES")};
    return words.contains(upper);
}

// The text outside literals uses only columns, SELECT/FROM/WHERE/ORDER BY, AND, OR, LIKE and
// parentheses that group conditions; `likeBefore[n]` tells whether literal n follows LIKE.
bool isMonotone(const QString &outside, QList<bool> &likeBefore)
{
    int selects = 0;
    QString previousWord;
    QChar previousSymbol;
    qsizetype i = 0;
    while (i < outside.size()) {
        const QChar c = outside.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('[')) { // a bracketed name
            const qsizetype end = outside.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                return false;
            i = end + 1;
            previousWord = QStringLiteral("[]");
            previousSymbol = QChar();
            continue;
        }
        if (c == QLatin1Char('\'')) { // a literal's mark: 'n'
            const qsizetype end = outside.indexOf(QLatin1Char('\''), i + 1);
            likeBefore << (previousWord == QLatin1String("LIKE"));
            i = end + 1;
            previousWord = QStringLiteral("''");
            previousSymbol = QChar();
            continue;
        }
        if (isWordChar(c)) {
            qsizetype end = i;
            while (end < outside.size() && isWordChar(outside.at(end)))
                ++end;
            const QString word = outside.mid(i, end - i).toUpper();
            if (isRiskyWord(word))
                return false;
            if (word == QLatin1String("SELECT") && ++selects > 1)
                return false;
            previousWord = word;
            previousSymbol = QChar();
            i = end;
            continue;
        }
        if (c == QLatin1Char('(')) {
            // Grouping only: a name before "(" would be a function call.
            static const QStringList grouping{QStringLiteral("WHERE"), QStringLiteral("AND"),
                                              QStringLiteral("OR")};
            if (previousSymbol != QLatin1Char('(') && !grouping.contains(previousWord))
                return false;
        } else if (!QStringLiteral(")*,.;").contains(c)) {
            return false; // comparisons, arithmetic, quoted names, comments
        }
        previousSymbol = c;
        previousWord.clear();
        ++i;
    }
    return selects == 1;
}

bool hasWildcard(const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c == QLatin1Char('['))
            return true;
    }
    return false;
}

// "*text*" with no other wildcard: the text; nothing otherwise.
std::optional<QString> containedText(const QString &pattern)
{
    if (pattern.size() < 2 || !pattern.startsWith(QLatin1Char('*')) ||
        !pattern.endsWith(QLatin1Char('*')))
        return std::nullopt;
    const QString text = pattern.mid(1, pattern.size() - 2);
    if (hasWildcard(text))
        return std::nullopt;
    return text;
}

} // namespace

bool narrowsWithin(const QString &previous, const QString &next)
{
    const auto before = cut(previous);
    const auto after = cut(next);
    if (!before || !after || before->outside != after->outside)
        return false;
    QList<bool> likeBefore;
    if (!isMonotone(after->outside, likeBefore) || likeBefore.size() != after->literals.size())
        return false;
    for (qsizetype n = 0; n < after->literals.size(); ++n) {
        const QString &old = before->literals[n];
        const QString &now = after->literals[n];
        if (old == now)
            continue;
        if (!likeBefore[n])
            return false;
        const auto oldText = containedText(old);
        const auto newText = containedText(now);
        // The new text holds the old one under the matcher's own letter folding.
        if (!oldText || !newText ||
            jetLike(QLatin1Char('*') + *oldText + QLatin1Char('*'), *newText) !=
                JetLikeResult::Match)
            return false;
    }
    return true;
}
