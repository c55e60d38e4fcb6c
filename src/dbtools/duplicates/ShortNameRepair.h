#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The short (8.3) form of a stored path. Linux has none: the path itself, "" for a missing
// file. Tests give a mapping.
class ShortPathResolver {
public:
    virtual ~ShortPathResolver() = default;
    virtual QString shortPath(const QString &path) = 0;
};

class IdentityShortPathResolver : public ShortPathResolver {
public:
    QString shortPath(const QString &path) override;
};

// The rows of one duplicate group whose stored path is the short form of another row's long
// path: rows whose upper-cased path holds "~" matched against the upper-cased short forms of
// the rows without one. Nothing when the group lacks either kind.
std::vector<int> ShortNameRows(const QStringList &paths, ShortPathResolver &resolver);
