#pragma once

#include <cstdlib>

// A property the fuzz target checks: a failure ends the run, and libFuzzer keeps the input.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
