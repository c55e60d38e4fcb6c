#include "platform/LeadingNumber.h"

#include <algorithm>
#include <cmath>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isSign(char16_t c)
{
    return c == u'+' || c == u'-';
}

} // namespace

double leadingNumber(QStringView text)
{
    // Past the end this gives NUL, which no test accepts, so every loop stops there.
    const auto at = [&text](qsizetype i) { return i < text.size() ? text[i].unicode() : u'\0'; };
    qsizetype i = 0;
    while (isBlank(at(i)))
        ++i;
    const qsizetype start = i;
    if (isSign(at(i)))
        ++i;
    qsizetype digits = 0;
    for (; isDigit(at(i)); ++i)
        ++digits;
    if (at(i) == u'.') {
        for (++i; isDigit(at(i)); ++i)
            ++digits;
    }
    // A lone sign or point counts no digits: "-.x" gives 0.
    if (digits == 0)
        return 0;
    qsizetype end = i;
    if (at(i) == u'e' || at(i) == u'E') {
        qsizetype j = i + 1;
        if (isSign(at(j)))
            ++j;
        // Without digits the "e" is text after the number.
        if (isDigit(at(j))) {
            while (isDigit(at(j)))
                ++j;
            end = j;
        }
    }
    // Well formed by now; only a range error remains, which gives an infinity or 0.
    return text.sliced(start, end - start).toDouble();
}

int leadingWholeNumber(QStringView text, int lo, int hi)
{
    const double value = std::nearbyint(leadingNumber(text));
    // Clamping before the cast keeps an infinity in range: "1e20" with hi 100 gives 100.
    return int(std::clamp(value, double(lo), double(hi)));
}
