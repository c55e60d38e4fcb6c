#pragma once

#include <QColor>

class QWidget;

// The 16 colours of the classic console palette, by number, which the mixer's panels and
// lights use: a switch's panel is Green while its function is on or audible, Red when off.
namespace ConsolePalette {

enum Colour {
    Black = 0,
    DarkBlue = 1,
    DarkGreen = 2,
    DarkCyan = 3,
    DarkRed = 4,
    DarkMagenta = 5,
    Olive = 6,
    LightGrey = 7,
    Grey = 8,
    Blue = 9,
    Green = 10,
    Cyan = 11,
    Red = 12,
    Magenta = 13,
    Yellow = 14,
    White = 15,
};

QColor colour(int number);

// Fills a panel (or label) background with palette colour `number`, or sets its text colour.
void paintPanel(QWidget *panel, int number);
void paintText(QWidget *widget, int number);
// The palette number last given to paintPanel / paintText; -1 when none was.
int panelColour(const QWidget *panel);
int textColour(const QWidget *widget);

} // namespace ConsolePalette
