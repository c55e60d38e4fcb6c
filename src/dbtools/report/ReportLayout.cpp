/*
 * Computes the report body's grid of rows and columns for a page, and wraps text to a width in
 * millimetres using a TextMeasure.
 */
#include "dbtools/report/ReportLayout.h"

#include "dbtools/report/ReportCanvas.h"

#include <algorithm>
#include <cmath>

ReportLayout ReportLayout::compute(double w, double h, double lineHeight)
{
    ReportLayout layout;
    layout.lineHeight = lineHeight;
    // Rounded half to even, as the printer's own arithmetic did.
    const double rows = lineHeight > 0 ? std::nearbyint((h - TopMargin) / lineHeight - 1) : 1;
    layout.rows = std::max(1, int(rows));
    int columns = MaxColumns;
    // Uses the most columns, up to ten, that are each at least 66 mm wide. A w of 190 gives 2
    // columns of 95 mm and an author width of 190 × 22 / 2 / 64 ≈ 32.7 mm.
    while (columns > 1 && w / columns < MinColumnWidth)
        --columns;
    layout.columns = columns;
    layout.columnWidth = w / columns;
    layout.authorWidth = w * 22 / columns / 64;
    return layout;
}

namespace {

// The length of the longest leading part of `text` that fits, at least one character.
qsizetype fittingCharacters(const QString &text, double width, TextMeasure &measure)
{
    // Starting at one character keeps the cutting moving even when a single character is wider
    // than the width.
    qsizetype n = 1;
    while (n < text.size() && measure.textWidth(text.left(n + 1)) <= width)
        ++n;
    return n;
}

} // namespace

QStringList FitTextToWidth(const QString &text, double width, TextMeasure &measure)
{
    QString rest = text;
    rest.replace(QLatin1Char('_'), QLatin1Char(' '));
    QStringList lines;
    while (measure.textWidth(rest) > width) {
        qsizetype blank = rest.lastIndexOf(QLatin1Char(' '));
        // Walks back blank by blank to the last blank whose leading part fits.
        while (blank >= 0 && measure.textWidth(rest.left(blank)) > width)
            blank = blank > 0 ? rest.lastIndexOf(QLatin1Char(' '), blank - 1) : -1;
        if (blank < 0) {
            // Cut by characters from here on, never back to blanks.
            while (measure.textWidth(rest) > width && rest.size() > 1) {
                const qsizetype n = fittingCharacters(rest, width, measure);
                lines << rest.left(n);
                rest = rest.mid(n);
            }
            break;
        }
        lines << rest.left(blank);
        rest = rest.mid(blank + 1);
    }
    lines << rest;
    return lines;
}

int wrappedLineCount(const QStringList &lines)
{
    // An empty text wraps to one empty line and so counts as 0 lines.
    for (qsizetype i = lines.size(); i > 0; --i)
        if (!lines[i - 1].isEmpty())
            return int(i);
    return 0;
}
