#pragma once

#include <cmath>
#include <vector>

// The frequency in [low, high] Hz with the most energy in `samples` (Goertzel, 1 Hz steps).
inline int strongestFrequency(const std::vector<float> &samples, int rate, int low, int high)
{
    int best = low;
    double bestPower = -1;
    for (int f = low; f <= high; ++f) {
        const double coeff = 2 * std::cos(2 * M_PI * f / rate);
        double s1 = 0, s2 = 0;
        for (float x : samples) {
            const double s0 = x + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}
