/*
 * Picks the row to keep in one pass. A row replaces the candidate when its trimmed name and author
 * are longer together, with two exceptions. An author of two characters or fewer cannot displace a
 * candidate whose author has three or more. After the first author with a blank, only authors with
 * a blank can win.
 */
#include "dbtools/duplicates/KeepRule.h"

int KeepRule(const std::vector<KeepRow> &rows)
{
    if (rows.empty())
        return -1;
    int candidate = -1;
    qsizetype bestSum = 0;
    qsizetype candidateAuthorLength = 0;
    bool fullNameSeen = false;
    for (int i = 0; i < int(rows.size()); ++i) {
        const QString name = rows[size_t(i)].name.toString().trimmed();
        const QString author = rows[size_t(i)].author.toString().trimmed();
        const qsizetype sum = name.size() + author.size();
        const bool fullName = author.contains(QLatin1Char(' '));
        bool take = false;
        if (!fullNameSeen)
            take = sum > bestSum &&
                   !(author.size() <= 2 && candidate >= 0 && candidateAuthorLength >= 3);
        else
            take = fullName && sum > bestSum;
        if (take) {
            candidate = i;
            bestSum = sum;
            candidateAuthorLength = author.size();
        }
        // Set after the choice, so the first full-name row is still judged by the earlier rule.
        fullNameSeen = fullNameSeen || fullName;
    }
    return candidate < 0 ? 0 : candidate;
}
