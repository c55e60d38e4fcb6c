/*
 * Draws each language's flag into a pixmap from a fixed table. A design is stripes across one axis
 * with relative weights, plus an optional centred cross. languageFlag picks the design, falling
 * back to the first for an out-of-range index, cuts the axis by running weight, overlays the cross
 * and outlines the whole in grey.
 */
#include "core/LanguageFlag.h"

#include <QPainter>

#include <vector>

namespace {

struct Stripe {
    QColor colour;
    int weight; // share of the flag's width or height
};

struct FlagDesign {
    Qt::Orientation stripes;
    std::vector<Stripe> parts;
    // A default QColor is invalid, so designs written with {} draw no cross.
    QColor cross; // a centred cross over the stripes when valid
};

// By language index: English, Italian, Spanish, German, French, Portuguese.
const FlagDesign &design(int index)
{
    static const FlagDesign designs[] = {
        {Qt::Horizontal, {{Qt::white, 1}}, QColor(0xCE, 0x11, 0x24)},
        {Qt::Vertical,
         {{QColor(0x00, 0x92, 0x46), 1}, {Qt::white, 1}, {QColor(0xCE, 0x2B, 0x37), 1}},
         {}},
        {Qt::Horizontal,
         {{QColor(0xAA, 0x15, 0x1B), 1},
          {QColor(0xF1, 0xBF, 0x00), 2},
          {QColor(0xAA, 0x15, 0x1B), 1}},
         {}},
        {Qt::Horizontal,
         {{Qt::black, 1}, {QColor(0xDD, 0x00, 0x00), 1}, {QColor(0xFF, 0xCE, 0x00), 1}},
         {}},
        {Qt::Vertical,
         {{QColor(0x00, 0x55, 0xA4), 1}, {Qt::white, 1}, {QColor(0xEF, 0x41, 0x35), 1}},
         {}},
        {Qt::Vertical, {{QColor(0x00, 0x66, 0x00), 2}, {QColor(0xFF, 0x00, 0x00), 3}}, {}},
    };
    return designs[index >= 0 && index < int(std::size(designs)) ? index : 0];
}

} // namespace

QPixmap languageFlag(int index, QSize size)
{
    const FlagDesign &flag = design(index);
    QPixmap picture(size);
    QPainter painter(&picture);
    const bool vertical = flag.stripes == Qt::Vertical;
    const int length = vertical ? size.width() : size.height();
    int total = 0;
    for (const Stripe &s : flag.parts)
        total += s.weight;
    int done = 0;
    int from = 0;
    for (const Stripe &s : flag.parts) {
        done += s.weight;
        // Band ends come from the running weight, so the last band ends exactly at length: weights
        // 1, 2, 1 over height 20 give ends 5, 15 and 20.
        const int to = length * done / total;
        const QRect band = vertical ? QRect(from, 0, to - from, size.height())
                                    : QRect(0, from, size.width(), to - from);
        painter.fillRect(band, s.colour);
        from = to;
    }
    if (flag.cross.isValid()) {
        // A fifth of the height, at least 2: a flag 20 pixels high gives a 4-pixel bar at rows 8
        // to 11.
        const int bar = qMax(2, size.height() / 5);
        painter.fillRect(QRect(0, (size.height() - bar) / 2, size.width(), bar), flag.cross);
        painter.fillRect(QRect((size.width() - bar) / 2, 0, bar, size.height()), flag.cross);
    }
    painter.setPen(Qt::gray); // keeps white parts apart from the dialog's background
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    return picture;
}
