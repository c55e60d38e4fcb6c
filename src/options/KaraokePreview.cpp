/*
 * Draws the karaoke page's preview on picKaraoke. drawBackground fills it with the back colour and
 * then stretches or tiles the picture that picWork loaded. ProvaKaraoke then prints three centred
 * rows. The look is passed by reference because a picture that fails to load is removed from it.
 */
#include "options/KaraokePreview.h"

#include "lyrics/render/LyricRenderer.h"
#include "options/KaraokeLook.h"

#include <QFontDatabase>
#include <QPainter>

#include <cmath>

KaraokePreview::KaraokePreview()
{
    picKaraoke.setWidth(WidthTwips);
    picKaraoke.setHeight(HeightTwips);
    picWork.AutoSize = true;
}

long KaraokePreview::PreviewHelper(const LyricPicture &box, const QString &text)
{
    // Example: ScaleWidth 3000 and TextWidth 1000.4 give d = 2000, so x = 1000. A d of 1, or a
    // negative d when the text is wider than the box, gives 0.
    const long d = std::lround(box.ScaleWidth() - box.TextWidth(text));
    return d < 2 ? 0 : d / 2;
}

void KaraokePreview::centre(const QString &text)
{
    picKaraoke.setCurrentX(double(PreviewHelper(picKaraoke, text)));
}

void KaraokePreview::drawBackground(KaraokeLook &look)
{
    picKaraoke.setBackColor(look.BackColor);
    picKaraoke.Cls();
    if (look.BackPicture.isEmpty())
        return;
    picWork.Cls();
    // If the picture fails to load, the surface is cleared again so that only the back colour
    // shows.
    if (!picWork.loadPicture(look.BackPicture)) {
        look.BackPicture.clear();
        picKaraoke.Cls();
        return;
    }
    if (look.Stretched) {
        // Stretched draws the picture scaled to the whole surface; otherwise it is tiled.
        QPainter painter(&picKaraoke.image());
        painter.drawImage(picKaraoke.image().rect(), picWork.image());
    } else {
        LyricRenderer::TileBackground(picKaraoke, picWork);
    }
}

void KaraokePreview::ProvaKaraoke(KaraokeLook &look)
{
    drawBackground(look);
    // Qt takes any family name and substitutes; only an installed one changes the font.
    if (QFontDatabase::families().contains(look.FontName))
        picKaraoke.setFontName(look.FontName);
    picKaraoke.setFontSize(FontPoints);
    picKaraoke.setFontItalic(false);
    picKaraoke.setFontBold(false);

    // The row height is measured once, after the font is set, and rows are placed at FirstRowTwips
    // plus 0, 1 or 2 row heights.
    const double rowHeight = picKaraoke.TextHeight(QStringLiteral("Zelvio"));
    picKaraoke.setCurrentY(FirstRowTwips);
    centre(QStringLiteral("Zelvio"));
    picKaraoke.setForeColor(look.PlayColor);
    picKaraoke.Print(QStringLiteral("Zelvio"));

    picKaraoke.setCurrentY(FirstRowTwips + rowHeight);
    // The row is centred on the whole word and printed in two parts. The second part carries on
    // from where the first ended and switches to the fore colour, which the third row also uses.
    centre(QStringLiteral("Midi"));
    picKaraoke.Print(QStringLiteral("Mi"));
    picKaraoke.setForeColor(look.ForeColor);
    picKaraoke.Print(QStringLiteral("di"));

    picKaraoke.setCurrentY(FirstRowTwips + 2 * rowHeight);
    centre(QStringLiteral("Karaoke player"));
    picKaraoke.Print(QStringLiteral("Karaoke player"));
    picKaraoke.Refresh();
}
