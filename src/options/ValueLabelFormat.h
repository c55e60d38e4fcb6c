#pragma once

#include <QString>

#include <array>

// A scroll bar of the options dialog: its range, its steps (Small for an arrow click, Large for
// a click in the track) and how its value label shows the value.
struct OptionScrollBar {
    const char *name;
    int min, max, small, large;
    const char *label;
    int digits;      // at least this many digits ("00" shows 4 as 04)
    bool signedText; // a "+" before every value that is not negative
};

class ValueLabelFormat {
public:
    // The label text of `value`.
    static QString text(int value, int digits, bool signedText);
    static QString text(const OptionScrollBar &bar, int value)
    {
        return text(value, bar.digits, bar.signedText);
    }
    // Every scroll bar of the dialog, tab by tab.
    static const std::array<OptionScrollBar, 14> &scrollBars();
};
