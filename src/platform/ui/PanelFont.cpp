#include "platform/ui/PanelFont.h"

#include <QFont>
#include <QWidget>

namespace {
// DejaVu Sans, the family the program's fonts come from; at 11 pixels it is about as tall as
// an 8-point font on a 96-dpi screen.
constexpr auto Family = "DejaVu Sans";
constexpr int PixelSize = 11;
} // namespace

QFont panelFont()
{
    QFont font(QString::fromLatin1(Family));
    font.setPixelSize(PixelSize);
    return font;
}

void usePanelFont(QWidget &window)
{
    window.setFont(panelFont());
}
