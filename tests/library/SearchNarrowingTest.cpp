/*
 * Checks narrowsWithin, which decides whether a new search statement can only return a subset of
 * the previous one's rows. Each case pairs a previous and a next statement. Only a strictly longer
 * plain "*text*" pattern, or the same one, in a Like condition that nothing around it can negate,
 * counts as narrowing.
 */
#include "library/SearchNarrowing.h"

#include <gtest/gtest.h>

namespace {

// QString::arg fills both %1 markers, so the pattern goes into the Name and Author conditions
// alike. The Codes condition stays fixed.
const QString Search = "SELECT ID, Name FROM [ALL SONGS] Where ([Name] Like '%1' OR [Author] "
                       "Like '%1') AND [Codes] Like '*K*'";

QString search(const QString &pattern)
{
    return Search.arg(pattern);
}

} // namespace

TEST(SearchNarrowing, OnlyALongerPlainContainsPatternInAConditionThatCannotInvertIsNarrowed)
{
    // A doubled quote is a literal character of the pattern. Moving the pattern into the Codes
    // field, or adding NOT, IIf, a comparison to 0, LIMIT, ORDER BY, a subquery, = or an open
    // quote, prevents narrowing.
    struct Case {
        QString previous, next;
        bool narrows;
    } cases[] = {
        {search("*lo*"), search("*lov*"), true},
        {search("*lo*"), search("*lo*"), true},
        {search("*LO*"), search("*xlov*"), true}, // letters compare without case
        {search("*rock ''n*"), search("*rock ''n'' roll*"), true},
        {search("**"), search("*a*"), true},
        {search("*lov*"), search("*lo*"), false}, // shorter: more rows
        {search("*lo*"), search("*ol*"), false},
        {search("*lo*"), search("lov*"), false},  // no longer "contains"
        {search("*lo*"), search("*l?v*"), false}, // wildcards inside
        {search("*lo*"), search("*lo#*"), false},
        {search("*lo*"), search("*lo[ab]*"), false},
        {search("*l*o*"), search("*l*ov*"), false},
        {"SELECT * FROM [All Songs] WHERE NOT ([Name] Like '*lo*')",
         "SELECT * FROM [All Songs] WHERE NOT ([Name] Like '*lov*')", false},
        {"SELECT * FROM [All Songs] WHERE IIf([Name] Like '*lo*', 0, 1)",
         "SELECT * FROM [All Songs] WHERE IIf([Name] Like '*lov*', 0, 1)", false},
        {"SELECT * FROM [All Songs] WHERE ([Name] Like '*lo*') = 0",
         "SELECT * FROM [All Songs] WHERE ([Name] Like '*lov*') = 0", false},
        {"SELECT * FROM [All Songs] WHERE [Name] Like '*lo*' LIMIT 5",
         "SELECT * FROM [All Songs] WHERE [Name] Like '*lov*' LIMIT 5", false},
        {"SELECT * FROM [All Songs] WHERE [Name] = '*lo*'",
         "SELECT * FROM [All Songs] WHERE [Name] = '*lov*'", false},
        {"SELECT * FROM [All Songs] WHERE [Name] Like '*lo*' OR ID IN (SELECT ID FROM x)",
         "SELECT * FROM [All Songs] WHERE [Name] Like '*lov*' OR ID IN (SELECT ID FROM x)", false},
        {search("*lo*"), search("*lov*").replace("[Codes]", "[Name]"), false},
        {search("*lo*"), search("*lov*") + " ORDER BY Name", false},
        {search("*lo"), search("*lo*") + "'", false}, // an open literal
    };
    // On a failure both statements are printed, so the failing case can be identified.
    for (const Case &c : cases)
        EXPECT_EQ(narrowsWithin(c.previous, c.next), c.narrows)
            << c.previous.toStdString() << " -> " << c.next.toStdString();
}
