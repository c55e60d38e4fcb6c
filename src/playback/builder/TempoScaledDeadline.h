#pragma once

#include <QtGlobal>

class Clock;

// The moment at which `delayMs` of song time runs out when it starts at `nowMs`, with the
// mixer's tempo change `tempoPercent` applied the way the engine plays: faster tempos
// (p > 0) shorten by p/200, slower ones (p <= 0) lengthen by -p/100. In ms on the engine's
// monotonic clock.
qint64 TempoScaledDeadline(qint64 delayMs, int tempoPercent, qint64 nowMs);

// The same from the clock's present moment.
qint64 TempoScaledDeadline(qint64 delayMs, int tempoPercent, const Clock &clock);
