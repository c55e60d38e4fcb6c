#pragma once

#include <QStringList>

class TextMeasure;

// Where the body of a report page goes: rows of text in as many columns as the width allows.
// All lengths in millimetres.
struct ReportLayout {
    static constexpr double TopMargin = 22;
    static constexpr double MinColumnWidth = 66;
    static constexpr int MaxColumns = 10;

    int rows = 1;
    int columns = 1;
    double lineHeight = 0;
    double columnWidth = 0;
    double authorWidth = 0; // the author part of a column in the side-by-side layout

    // A page of printable width w and height h with lines `lineHeight` high. At least one row
    // and one column, however small the paper.
    static ReportLayout compute(double w, double h, double lineHeight);

    double rowTop(int row) const { return TopMargin + row * lineHeight; }
    double columnLeft(int column) const { return column * columnWidth; }
};

// Wraps `text` to `width` in the measure's current font: at blanks while a leading part fits,
// then by characters (at least one a line). Underscores become blanks.
QStringList FitTextToWidth(const QString &text, double width, TextMeasure &measure);

// The number of lines a wrapped text takes: up to its last non-empty line.
int wrappedLineCount(const QStringList &lines);
