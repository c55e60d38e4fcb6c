/*
 * Turns a song-time delay into a deadline in ms from now, scaled by tempo change.
 */
#include "playback/builder/TempoScaledDeadline.h"

#include "platform/queue/Clock.h"

#include <cmath>

qint64 TempoScaledDeadline(qint64 delayMs, int tempoPercent, qint64 nowMs)
{
    const double d = double(delayMs);
    const double divisor = tempoPercent > 0 ? 200.0 : 100.0;
    const double scaled = d - d * tempoPercent / divisor;
    // For example, 1000 ms at +50 gives 750 ms, and 1000 ms at -50 gives 1500 ms.
    return nowMs + qint64(std::llround(scaled));
}

qint64 TempoScaledDeadline(qint64 delayMs, int tempoPercent, const Clock &clock)
{
    return TempoScaledDeadline(delayMs, tempoPercent, clock.now() / 1000);
}
