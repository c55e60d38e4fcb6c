#pragma once

#include "core/CoreState.h"

// Caption 20, border 1, frame 4, menu 20 pixels: an allowance of 52 pixels, 780 twips.
inline WindowMetrics fixedWindowMetrics()
{
    WindowMetrics m;
    m.CaptionHeight = 20;
    m.BorderHeight = 1;
    m.FrameHeight = 4;
    m.FrameWidth = 4;
    m.MenuHeight = 20;
    return m;
}
