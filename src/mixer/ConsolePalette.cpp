/*
 * Maps the 16 console palette numbers to colours and applies them to a widget's background or
 * text. Each applied number is stored in a dynamic property so panelColour and textColour can read
 * it back.
 */
#include "mixer/ConsolePalette.h"

#include <QVariant>
#include <QWidget>

#include <array>

namespace ConsolePalette {

QColor colour(int number)
{
    static constexpr std::array<QRgb, 16> rgb = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    // `number & 15` wraps any int into 0..15, so 17 gives entry 1 and -1 gives entry 15.
    return QColor::fromRgb(rgb[std::size_t(number & 15)]);
}

void paintPanel(QWidget *panel, int number)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour(number));
    panel->setPalette(p);
    // Without auto-fill the Window colour would be set but not painted behind the widget.
    panel->setAutoFillBackground(true);
    panel->setProperty("panelColour", number);
}

void paintText(QWidget *widget, int number)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour(number));
    // ButtonText is set too, so buttons and labels both take the colour.
    p.setColor(QPalette::ButtonText, colour(number));
    widget->setPalette(p);
    widget->setProperty("textColour", number);
}

int panelColour(const QWidget *panel)
{
    // An unset property is invalid, which yields -1 instead of 0.
    return panel->property("panelColour").isValid() ? panel->property("panelColour").toInt() : -1;
}

int textColour(const QWidget *widget)
{
    return widget->property("textColour").isValid() ? widget->property("textColour").toInt() : -1;
}

} // namespace ConsolePalette
