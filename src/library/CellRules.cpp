/*
 * Checks and normalises an edited cell of a song row by its field. checkCell refuses the ID,
 * rewrites a muted-channel list in a fixed form, refuses a number outside its field's range from
 * NumberRules and passes other text unchanged. isNumberField reads the same table.
 */
#include "library/CellRules.h"

#include "core/neighbours/SongRequest.h"
#include "library/PlayRow.h"

namespace {

// The inclusive range low..high, and the message number shown when a value falls outside it.
struct NumberRule {
    SongField field;
    int low, high, message;
};

constexpr NumberRule NumberRules[] = {
    {SongField::Trans, -12, 12, 1115}, {SongField::Tempo, -100, 100, 1116},
    {SongField::Vol, -100, 100, 1117}, {SongField::Mel, 0, 16, 1118},
    {SongField::Qty, -100, 100, 1121},
};

// Lists the set channels in ascending order, 1-based: channels 0, 2 and 9 set give "1,3,10".
QString channelListText(const ChannelMask &channels)
{
    QStringList numbers;
    for (int c = 0; c < 16; ++c) {
        if (channels[size_t(c)])
            numbers << QString::number(c + 1);
    }
    return numbers.join(QLatin1Char(','));
}

} // namespace

CellVerdict checkCell(SongField field, const QString &text)
{
    if (field == SongField::ID)
        return {std::nullopt, {1114}};
    const QString trimmed = text.trimmed();
    if (field == SongField::Muted) {
        const ChannelMask channels = ParseChannelList(trimmed);
        // A bad list is flagged through the mask's first element, and its refusal shows two
        // messages.
        if (channels[0] == InvalidChannelList)
            return {std::nullopt, {1119, 1120}};
        return {channelListText(channels), {}};
    }
    for (const NumberRule &rule : NumberRules) {
        if (rule.field != field)
            continue;
        // The stored text is the integer printed again, not the text as typed.
        const int n = songParameterValue(trimmed);
        if (n < rule.low || n > rule.high)
            return {std::nullopt, {rule.message}};
        return {QString::number(n), {}};
    }
    // Free-text fields keep the untrimmed text.
    return {text, {}};
}

bool isNumberField(SongField field)
{
    for (const NumberRule &rule : NumberRules) {
        if (rule.field == field)
            return true;
    }
    return false;
}

int cellHint(SongField field)
{
    switch (field) {
    case SongField::ID:
        return 1123;
    case SongField::Trans:
        return 1124;
    case SongField::Tempo:
        return 1125;
    case SongField::Vol:
        return 1126;
    case SongField::Mel:
        return 1127;
    case SongField::Muted:
        return 1128;
    case SongField::Qty:
        return 1129;
    default:
        return 0;
    }
}
