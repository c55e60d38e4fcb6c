/*
 * Turns a "|"-separated format string into a table's header titles, column widths and alignments.
 * The alignments are stored as a property on the grid, so FlexGridAlignment can read them later
 * without extra state.
 */
#include "dbtools/FlexGridFormat.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

namespace {

const char *const AlignmentProperty = "flexGridAlignment";

} // namespace

void ApplyFlexGridFormat(QTableWidget *grid, const QString &format)
{
    const QStringList parts = format.split(QLatin1Char('|'));
    grid->clear();
    grid->setColumnCount(int(parts.size()));
    grid->setRowCount(1);
    const QFontMetrics metrics(grid->font());
    QVariantList alignments;
    for (int c = 0; c < parts.size(); ++c) {
        QString part = parts[c];
        Qt::Alignment alignment = Qt::AlignLeft;
        const QString trimmed = part.trimmed();
        if (trimmed.startsWith(QLatin1Char('<')) || trimmed.startsWith(QLatin1Char('>')) ||
            trimmed.startsWith(QLatin1Char('^'))) {
            // Only the first non-blank character counts as a mark; a mark further on stays part of
            // the title.
            const QChar mark = trimmed.front();
            alignment = mark == QLatin1Char('>')   ? Qt::AlignRight
                        : mark == QLatin1Char('^') ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
            // The mark becomes a blank so the width below keeps the part's length: "<   Name   "
            // still measures 11 characters.
            part.replace(part.indexOf(mark), 1, QLatin1Char(' '));
        }
        auto *title = new QTableWidgetItem(part.trimmed());
        title->setTextAlignment(alignment | Qt::AlignVCenter);
        grid->setHorizontalHeaderItem(c, title);
        // The width is that of the untrimmed part, so padding blanks widen the column.
        grid->setColumnWidth(c, metrics.horizontalAdvance(part));
        alignments << int(alignment);
    }
    grid->setProperty(AlignmentProperty, alignments);
}

Qt::Alignment FlexGridAlignment(const QTableWidget *grid, int column)
{
    const QVariantList alignments = grid->property(AlignmentProperty).toList();
    // A column beyond the format, or a grid never formatted, is left-aligned.
    return column < alignments.size() ? Qt::Alignment(alignments[column].toInt())
                                      : Qt::Alignment(Qt::AlignLeft);
}
