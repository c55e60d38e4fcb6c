#pragma once

#include <QtGlobal>

// A benchmark with windows runs without a display: on the offscreen platform unless one is
// set. Called before the application object is made.
inline void useOffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
