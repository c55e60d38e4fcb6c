#pragma once

#include <random>

// Where the next-song command takes its random numbers: uniform in [0, 1), reseeded from the
// clock before each pick. Tests install a source that hands out scripted numbers.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseedFromClock() = 0;
    // A number r with 0 <= r < 1.
    virtual double next() = 0;

    // The program's source; a clock-seeded generator unless one is installed.
    static RandomSource &instance();
    // Installs `source` (not owned); nullptr restores the clock-seeded generator.
    static void setInstance(RandomSource *source);
};

class ClockRandom : public RandomSource {
public:
    void reseedFromClock() override;
    double next() override;

private:
    std::mt19937_64 m_engine{std::random_device{}()};
};
