/*
 * Builds the scroll-bar value labels and holds the table of every scroll bar in the options
 * dialog, listing each bar's range, steps, label name and label format.
 */
#include "options/ValueLabelFormat.h"

#include <cstdlib>

QString ValueLabelFormat::text(int value, int digits, bool signedText)
{
    // Padding goes on the magnitude and the sign is added after it. So -5 with 2 digits gives
    // "-05", 4 signed gives "+4", and 0 signed gives "+0".
    QString text = QString::number(std::abs(value)).rightJustified(digits, QLatin1Char('0'));
    if (value < 0)
        return QLatin1Char('-') + text;
    return signedText ? QLatin1Char('+') + text : text;
}

const std::array<OptionScrollBar, 14> &ValueLabelFormat::scrollBars()
{
    // The fields are name, min, max, small step, large step, label, digits and signed. For
    // example, HSReFix at 500 shows "0500", and HSTempo at 100 shows "+100".
    static const std::array<OptionScrollBar, 14> bars = {{
        {"HSFadeOut", 2, 10, 1, 1, "lblFadeOutV", 2, false},
        {"HSScan", 5, 45, 5, 5, "lblScanV", 2, false},
        {"HSSolo", 0, 64, 5, 5, "lblSoloVal", 1, false},
        {"HSTempo", -100, 100, 1, 1, "lblTempo", 1, true},
        {"HSKey", -12, 12, 1, 1, "lblKey", 1, true},
        {"HSMelody", 1, 16, 1, 1, "lblChMelody", 2, false},
        {"HSVoc", 1, 16, 1, 1, "lblChVoc", 2, false},
        {"HSDelay", 0, 1000, 5, 5, "lbldelayval", 1, false},
        {"HSReFix", 500, 2000, 100, 100, "lblReFix", 4, false},
        {"HSCaptureRate", 5, 100, 5, 5, "lblCaptureValue", 1, false},
        {"HSPreviewRate", 1, 15, 1, 1, "lblPreviewValue", 1, false},
        {"HSMaxTime", 15, 120, 5, 5, "lblTimeMaxValue", 1, false},
        {"HSPrepTime", 2, 7, 1, 1, "lblPrepTime", 1, false},
        {"HSAccuracy", 0, 30, 1, 1, "lblAccuracy", 1, false},
    }};
    return bars;
}
