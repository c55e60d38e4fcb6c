#pragma once

#include <QList>
#include <QString>

#include "platform/db/DbError.h"

class QListWidget;
class SongDb;

// The list of song tables and saved queries (`lstQuery`): song tables first, then the
// queries that select the grid fields or "SELECT *". With numbering each entry shows a key
// code, "=T) " or "=Q) " and the name; the real name is kept as the item's data.
struct QueryListEntry {
    QString display;
    QString name;
    bool isQuery = false;
};

// kind: 'T' tables, 'Q' queries, '*' both. On failure `entries` holds what was read before.
DbError BuildQueryList(SongDb &db, QChar kind, bool numbering, QList<QueryListEntry> &entries);

// `ListaQuery`: clears `list` and fills it with BuildQueryList; Qt::UserRole holds the name.
DbError ListaQuery(QListWidget *list, SongDb &db, QChar kind, bool numbering);

// The key code characters, one per entry in list order.
inline constexpr const char *QueryKeyCodes = "0123456789ABCDEGHIJKLMNOPQRSTUVXYZ";
