#pragma once

#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>

// The database's authors that resemble a proposed author: one statement matching any of the
// author's search terms (its whole text, its words, its first two words swapped) with Jet's
// LIKE, each term a bound "*term*" pattern with Jet's own wildcards inside it escaped.
class AuthorSearch {
public:
    // The patterns of the terms longer than 2 characters, in slot order; nothing when none.
    static QStringList patterns(const QString &authorText);

    // Appends to `authors` the proper case of each database author not yet listed (rows equal
    // to the previous row skipped); returns how many were added in `added`.
    static DbError run(const QString &databasePath, const QString &authorText, QStringList &authors,
                       int &added);
};
