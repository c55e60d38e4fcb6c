#pragma once

#include <QString>

class QTableWidget;

// Lays out a grid from a format string such as " Nr.  |<   Name   |>  Len ": one column per
// "|"-separated part, its title the part's text, its width that of the part's characters
// (blanks included) and its alignment from a leading "<" (left), ">" (right) or "^" (centre);
// without one a column is left-aligned. The grid is emptied to one blank row.
void ApplyFlexGridFormat(QTableWidget *grid, const QString &format);

// The alignment ApplyFlexGridFormat gave to `column`; new cells take it.
Qt::Alignment FlexGridAlignment(const QTableWidget *grid, int column);
