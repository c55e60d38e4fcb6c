/*
 * Turns a proposed author into LIKE patterns and collects the database authors that match any of
 * them.
 */
#include "dbtools/normaliser/AuthorSearch.h"

#include "core/ZelUtilities.h"
#include "core/ZelvioMod.h"
#include "dbtools/normaliser/NameAuthorCleaner.h"
#include "platform/db/DbConnection.h"

namespace {

constexpr int Slots = 10;
constexpr int SlotWidth = 100;

// Jet's wildcards stand for themselves inside brackets.
QString escapeWildcards(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // For example "AC#1" becomes "AC[#]1", so the "#" matches only itself.
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            out += u'[' + QString(c) + u']';
        else
            out += c;
    }
    return out;
}

} // namespace

// CleanAuthorName returns its terms packed in ten slots of 100 characters; an empty slot ends the
// list. A trimmed slot of two characters is skipped without ending it, while a four-character term
// T gives "*T*".
QStringList AuthorSearch::patterns(const QString &authorText)
{
    QString name = authorText;
    const QString terms = CleanAuthorName(name);
    QStringList out;
    for (int slot = 0; slot < Slots; ++slot) {
        const QString w = ProperCase(terms.mid(slot * SlotWidth, SlotWidth).trimmed());
        if (w.isEmpty())
            break;
        if (w.size() > 2)
            out << u'*' + escapeWildcards(w) + u'*';
    }
    return out;
}

DbError AuthorSearch::run(const QString &databasePath, const QString &authorText,
                          QStringList &authors, int &added)
{
    added = 0;
    const QStringList like = patterns(authorText);
    // With no pattern, no database is opened and no error is returned.
    if (like.isEmpty())
        return {};
    DbError error;
    auto db = openSongDatabase(databasePath, error);
    if (!db)
        return error;
    QStringList conditions;
    QVariantList values;
    for (const QString &pattern : like) {
        conditions << QStringLiteral("Author LIKE ?");
        values << pattern;
    }
    ResultTable rows;
    if (DbError e =
            db->query(QStringLiteral("SELECT Author FROM [All Songs] WHERE ") +
                          conditions.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY ID"),
                      values, rows))
        return e;
    QString previous;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const QString author = rows.text(r, 0);
        // Rows come in ID order, so this skips only neighbouring repeats; repeats elsewhere are
        // caught by the contains check on the proper case.
        if (r > 0 && author == previous)
            continue;
        previous = author;
        const QString proper = ProperCase(author);
        if (!authors.contains(proper)) {
            authors << proper;
            ++added;
        }
    }
    return {};
}
