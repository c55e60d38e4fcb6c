#include "dbtools/duplicates/ParamText.h"

#include <cmath>

namespace {

// A number with at least two digits, a minus sign in front of them; empty for null.
QString twoDigits(const QVariant &value)
{
    if (value.isNull())
        return {};
    const long long n = std::llround(value.toDouble());
    const QString digits = QStringLiteral("%1").arg(std::llabs(n), 2, 10, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString trimmedText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

QString ParamText(const QVariant &quality, const QVariant &transpose, const QVariant &mutedCh,
                  const QVariant &codes)
{
    return (twoDigits(quality) + twoDigits(transpose) + trimmedText(mutedCh) + trimmedText(codes))
        .left(ParamTextSize);
}
