/*
 * Builds the query list's entries from the song database and loads them into a QListWidget.
 * BuildQueryList reads the song tables first, then the saved queries that listsQuery accepts. With
 * numbering, it prefixes each entry with the next code from QueryKeyCodes in list order.
 * ListaQuery turns each entry into an item whose Qt::UserRole holds the plain name.
 */
#include "library/QueryList.h"

#include "library/SongDb.h"
#include "library/SongFields.h"

#include <QListWidget>

namespace {

bool listsQuery(const SongDb::SavedQuery &query)
{
    // Names starting with '~' or containing "DONTUSEIT" are never listed. Other queries are listed
    // only when their SQL starts, ignoring case, with the grid's select clause or with "SELECT *".
    if (query.name.startsWith(QLatin1Char('~')) || query.name.contains(QLatin1String("DONTUSEIT")))
        return false;
    const QString upper = query.sql.toUpper();
    return upper.startsWith(BuildSelectClause().toUpper()) ||
           upper.startsWith(QLatin1String("SELECT *"));
}

QString codeOf(int n)
{
    const QString codes = QString::fromLatin1(QueryKeyCodes);
    // n is 1-based. From the 35th entry on there is no code character, so the display starts
    // directly with "=T) " or "=Q) ".
    return n >= 1 && n <= codes.size() ? codes.mid(n - 1, 1) : QString();
}

} // namespace

DbError BuildQueryList(SongDb &db, QChar kind, bool numbering, QList<QueryListEntry> &entries)
{
    entries.clear();
    const bool tables = kind == QLatin1Char('T') || kind == QLatin1Char('*');
    const bool queries = kind == QLatin1Char('Q') || kind == QLatin1Char('*');
    auto add = [&](const QString &name, bool isQuery) {
        QString display = name;
        if (numbering)
            display = codeOf(int(entries.size()) + 1) +
                      (isQuery ? QLatin1String("=Q) ") : QLatin1String("=T) ")) + name;
        entries << QueryListEntry{display, name, isQuery};
    };
    if (tables) {
        QStringList names;
        // A read error returns at once; the entries added so far stay.
        if (DbError e = db.songTables(names))
            return e;
        for (const QString &name : names)
            add(name, false);
    }
    if (queries) {
        QList<SongDb::SavedQuery> saved;
        if (DbError e = db.savedQueries(saved))
            return e;
        for (const SongDb::SavedQuery &query : saved) {
            if (listsQuery(query))
                add(query.name, true);
        }
    }
    return {};
}

DbError ListaQuery(QListWidget *list, SongDb &db, QChar kind, bool numbering)
{
    list->clear();
    QList<QueryListEntry> entries;
    const DbError error = BuildQueryList(db, kind, numbering, entries);
    // Items are added even after an error, so the list shows what was read before the failure.
    for (const QueryListEntry &entry : entries) {
        auto *item = new QListWidgetItem(entry.display, list);
        item->setData(Qt::UserRole, entry.name);
    }
    return error;
}
