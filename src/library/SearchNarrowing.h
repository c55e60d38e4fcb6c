#pragma once

#include <QString>

// Whether every row that `next` selects is also selected by `previous`, judged from the two
// SELECT texts alone: they differ only in LIKE patterns, each new pattern a plain "*text*"
// whose text holds the old one's (so one more typed character can only shrink the set), and
// nothing in the statement can turn a match into a miss (NOT, CASE, a function, a comparison,
// LIMIT, a second SELECT, ...). False whenever in doubt.
bool narrowsWithin(const QString &previous, const QString &next);
