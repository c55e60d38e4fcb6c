/*
 * Finds short-form path rows in a duplicate group. Paths with "~" only show that short forms are
 * present; each path without one is turned into its short form by the resolver. A "~" row is
 * listed when its upper-cased path equals one of those forms.
 */
#include "dbtools/duplicates/ShortNameRepair.h"

#include <QFileInfo>

QString IdentityShortPathResolver::shortPath(const QString &path)
{
    // A missing file gives an empty string, which no "~" path can equal.
    return QFileInfo::exists(path) ? path : QString();
}

std::vector<int> ShortNameRows(const QStringList &paths, ShortPathResolver &resolver)
{
    const QChar tilde = QLatin1Char('~');
    QStringList shortForms;
    bool holdsShort = false;
    for (const QString &path : paths) {
        if (path.toUpper().contains(tilde))
            holdsShort = true;
        else
            shortForms << resolver.shortPath(path).toUpper();
    }
    std::vector<int> rows;
    if (shortForms.isEmpty() || !holdsShort)
        return rows;
    for (int i = 0; i < paths.size(); ++i) {
        const QString upper = paths[i].toUpper();
        // One deletion per row, even if two long paths had the same short form.
        if (upper.contains(tilde) && shortForms.contains(upper))
            rows.push_back(i);
    }
    return rows;
}
