#pragma once

#include <QStringView>

// The number a text begins with, as the program reads every number kept or typed as text:
// blanks skipped, then an optional sign, digits with at most one decimal point, and an
// exponent ("e" or "E", an optional sign, digits). Reading stops at the first character that
// cannot continue the number, so "12abc" is 12, "1,5" is 1 and "1.5e" is 1.5; a text that
// begins with no number gives 0. The point is always ".", whatever the locale; a number too
// large for a double gives an infinity.
double leadingNumber(QStringView text);

// The leading number rounded to a whole number (halves to the even one) and held within
// lo..hi.
int leadingWholeNumber(QStringView text, int lo, int hi);
