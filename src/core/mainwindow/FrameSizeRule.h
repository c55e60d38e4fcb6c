#pragma once

#include "core/neighbours/ChildWindow.h"

#include <QString>

#include <optional>

// The main window's smallest size, in twips: 7350 wide by 6300 high (the height is tested
// first).
inline constexpr double MinFrameWidth = 7350;
inline constexpr double MinFrameHeight = 6300;

// What one resize event of the frame does.
struct FrameSizeStep {
    bool beep = false;
    std::optional<double> newHeight;  // set first; a nested event follows
    std::optional<double> widenAfter; // then, if the width is still below the minimum
    std::optional<double> newWidth;
    bool storeMetrics = false;
    bool arrange = false; // arrange the children (and maximize while they do not fit)
};

// One resize event of a frame of width w and height h (twips).
FrameSizeStep FrameSizeRule(double w, double h, WindowState state, bool bookingFromCommandLine);

// "1.16.0": major.minor.revision with the minor number in two digits.
QString VersionText(int major, int minor, int revision);

// "Zelvio ver. 1.16.0": caption, a blank, the text before the version (message 546), then
// major.minor.revision with the minor number in two digits.
QString FrameTitle(const QString &caption, const QString &beforeVersion, int major, int minor,
                   int revision);
