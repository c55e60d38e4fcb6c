/*
 * Reads a muted-channel text into a per-channel mask one character at a time, collecting digits
 * until a comma, a blank or the end of the text closes the number.
 */
#include "core/neighbours/SongRequest.h"

ChannelMask ParseChannelList(const QString &text)
{
    // Empty or blank text leaves every entry 0.
    ChannelMask mask{};
    const QString list = text.trimmed();
    QString digits;
    // Marks the channel the digits name; false when they name none.
    auto takeNumber = [&]() {
        // An empty digit run gives 0, which fails the range check: a separator at the start or two
        // separators in a row.
        const int channel = digits.isEmpty() ? 0 : digits.toInt();
        digits.clear();
        if (channel < 1 || channel > 16)
            return false;
        mask[size_t(channel - 1)] = 1;
        return true;
    };
    for (const QChar c : list) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            continue;
        }
        if ((c == QLatin1Char(',') || c == QLatin1Char(' ')) && takeNumber())
            continue;
        // Any other character, or a separator with no number before it, ends the reading here.
        mask[0] = InvalidChannelList;
        return mask;
    }
    // A final number has no separator after it, so it is taken here: "3 17" marks channel 3, then
    // fails on 17.
    if (!digits.isEmpty() && !takeNumber())
        mask[0] = InvalidChannelList;
    return mask;
}
