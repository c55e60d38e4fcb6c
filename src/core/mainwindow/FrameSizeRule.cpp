/*
 * Decides what one resize of the main frame does and builds the version text of the frame's title.
 */
#include "core/mainwindow/FrameSizeRule.h"

FrameSizeStep FrameSizeRule(double w, double h, WindowState state, bool bookingFromCommandLine)
{
    FrameSizeStep step;
    // A minimized frame changes nothing; every field keeps its default.
    if (state == WindowState::Minimized)
        return step;
    // The height is fixed first and the width is left to the nested event. For w 5000 and h 4000,
    // the step sets newHeight 6300 and widenAfter 7350, but no newWidth.
    if (h < MinFrameHeight) {
        step.beep = !bookingFromCommandLine;
        step.newHeight = MinFrameHeight;
        step.widenAfter = MinFrameWidth;
        return step;
    }
    if (w < MinFrameWidth) {
        // When bookingFromCommandLine is set there is no beep, and further down the children are
        // not arranged.
        step.beep = !bookingFromCommandLine;
        step.newWidth = MinFrameWidth;
        return step;
    }
    step.storeMetrics = true;
    step.arrange = !bookingFromCommandLine;
    return step;
}

QString VersionText(int major, int minor, int revision)
{
    // The minor number is padded to two digits: (1, 5, 3) gives "1.05.3".
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor, 2, 10, QLatin1Char('0')).arg(revision);
}

QString FrameTitle(const QString &caption, const QString &beforeVersion, int major, int minor,
                   int revision)
{
    return caption + QLatin1Char(' ') + beforeVersion + VersionText(major, minor, revision);
}
