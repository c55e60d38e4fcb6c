#pragma once

#include <QColor>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

// The about box's speed figure: how many times the millisecond clock can be read during one
// of its ticks, scaled by 0.8 and averaged over 30 ticks. A faster computer gives more.
class SpeedFigure {
public:
    static constexpr int Rounds = 30;
    static constexpr int EventPasses = 20; // served before each round, so it starts afresh

    SpeedFigure(std::function<qint64()> clockMs, std::function<void()> processEvents);

    // The figure, kept to four decimals as each round's share is.
    double measure();

    // "05" for 4.8, "19,346" for 19346.2 in English: a whole number of at least two digits,
    // written as `numbers` writes it.
    static QString text(double figure, const QLocale &numbers);
    // Green above 69, red below 40, else none (the label keeps its colour).
    static std::optional<QColor> colour(double figure);

private:
    std::function<qint64()> m_clockMs;
    std::function<void()> m_processEvents;
};
