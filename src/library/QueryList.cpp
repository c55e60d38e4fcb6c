#include "library/QueryList.h"

#include "library/SongDb.h"
#include "library/SongFields.h"

#include <QListWidget>

namespace {

bool listsQuery(const SongDb::SavedQuery &query)
{
    if (query.name.startsWith(QLatin1Char('~')) || query.name.contains(QLatin1String("DONTUSEIT")))
        return false;
    const QString upper = query.sql.toUpper();
    return upper.startsWith(BuildSelectClause().toUpper()) ||
           upper.startsWith(QLatin1String("SELECT *"));
}

QString codeOf(int n)
{
    const QString codes = QString::fromLatin1(QueryKeyCodes);
    return n >= 1 && n <= codes.size() ? codes.mid(n - 1, 1) : QString();
}

} // namespace

QList<QueryListEntry> BuildQueryList(SongDb &db, QChar kind, bool numbering)
{
    QList<QueryListEntry> entries;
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
        for (const QString &name : db.songTables())
            add(name, false);
    }
    if (queries) {
        for (const SongDb::SavedQuery &query : db.savedQueries()) {
            if (listsQuery(query))
                add(query.name, true);
        }
    }
    return entries;
}

void ListaQuery(QListWidget *list, SongDb &db, QChar kind, bool numbering)
{
    list->clear();
    for (const QueryListEntry &entry : BuildQueryList(db, kind, numbering)) {
        auto *item = new QListWidgetItem(entry.display, list);
        item->setData(Qt::UserRole, entry.name);
    }
}
