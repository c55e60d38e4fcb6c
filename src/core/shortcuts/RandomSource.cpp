#include "core/shortcuts/RandomSource.h"

#include <chrono>

namespace {

RandomSource *installed = nullptr;

} // namespace

RandomSource &RandomSource::instance()
{
    static ClockRandom clockRandom;
    return installed ? *installed : clockRandom;
}

void RandomSource::setInstance(RandomSource *source)
{
    installed = source;
}

void ClockRandom::reseedFromClock()
{
    m_engine.seed(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

double ClockRandom::next()
{
    // The top 53 bits as a fraction: never 1, which a rounding distribution can give.
    return double(m_engine() >> 11) * 0x1.0p-53;
}
