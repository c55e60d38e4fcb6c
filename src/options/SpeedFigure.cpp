/*
 * Measures the about box's speed figure and turns it into label text and a colour. measure calls
 * the injected event and clock functions, and text and colour take its result.
 */
#include "options/SpeedFigure.h"

#include "lyrics/surface/KaraokeColors.h"

#include <cmath>

namespace {

// Fixed point with four decimals, as a currency value holds it.
double fourDecimals(double value)
{
    // 12.34567 becomes 12.3457.
    return std::round(value * 10000) / 10000;
}

} // namespace

SpeedFigure::SpeedFigure(std::function<qint64()> clockMs, std::function<void()> processEvents)
    : m_clockMs(std::move(clockMs)), m_processEvents(std::move(processEvents))
{
}

double SpeedFigure::measure()
{
    double sum = 0;
    for (int round = 0; round < Rounds; ++round) {
        for (int pass = 0; pass < EventPasses; ++pass)
            m_processEvents();
        const qint64 t0 = m_clockMs();
        qint32 count = 0;
        qint64 t = t0;
        // The loop reads the clock until its value changes, and count includes the read that saw
        // the change.
        do {
            t = m_clockMs();
            ++count;
        } while (t == t0);
        // count × 100 / 125 is count × 0.8, so 50 reads give 40. Each share and each running sum
        // are kept to four decimals.
        sum = fourDecimals(sum + fourDecimals(double(count * 100) / 125));
    }
    return fourDecimals(sum / Rounds);
}

QString SpeedFigure::text(double figure, const QLocale &numbers)
{
    // 4.8 rounds to 5, which prints as "5" and is padded to "05" with the locale's zero digit.
    return numbers.toString(qint64(std::round(figure)))
        .rightJustified(2, numbers.zeroDigit().at(0));
}

std::optional<QColor> SpeedFigure::colour(double figure)
{
    // Both limits are strict: 69 and 40 themselves give no colour, while 69.5 gives green.
    if (figure > 69)
        return colorFromWin(QBColor(2));
    if (figure < 40)
        return colorFromWin(QBColor(4));
    return std::nullopt;
}
