/*
 * Lays out songbook text on a SongBookCanvas while tracking the current column, page number and
 * row state. Lyrics, chords and strums each print through printOnRow with their own font and
 * colour, then reset to lyric size and black. Prn_CheckForPage decides what happens when rows no
 * longer fit. In two-column mode the left column continues in the right one. Printer output starts
 * a new page with the header. Screen output sets PageFull, and later calls then stop drawing.
 * Prn_Intestazione draws the header and sets ColumnTop, which the column switch returns to.
 */
#include "mixer/songbook/PagePrimitives.h"

#include "mixer/ConsolePalette.h"
#include "mixer/songbook/SongBookCanvas.h"

#include "core/neighbours/SharedState.h"
#include "platform/ui/MessageBoxes.h"

PagePrimitives::PagePrimitives(SongBookCanvas &target, const SongBookOptions &options,
                               bool toPrinter)
    : m_target(target), m_options(options), m_toPrinter(toPrinter)
{
}

double PagePrimitives::columnLeft() const
{
    // The right column starts 2 units past the middle. For example, a width of 190 gives 97.
    return inRightColumn() ? m_target.ScaleWidth() / 2 + 2 : 0;
}

double PagePrimitives::textEdge() const
{
    const double w = m_target.ScaleWidth();
    // The writable edge stops 3 units short of the column's right side. With a width of 190, the
    // left column of two ends at 92 and a single or right column ends at 187.
    return (m_options.OptTwoCol && CurrentColumn == 1 ? w / 2 : w) - 3;
}

double PagePrimitives::columnRight() const
{
    const double w = m_target.ScaleWidth();
    return m_options.OptTwoCol && CurrentColumn == 1 ? w / 2 : w;
}

bool PagePrimitives::Prn_CheckForPage(int lines)
{
    SongBookCanvas &t = m_target;
    // The space needed is lines+1 letter heights. For example, 2 lines at a height of 5 need 15,
    // and they fit while CurrentY + 15 ≤ ScaleHeight − 3.
    const double h = (lines + 1) * t.TextHeight(QStringLiteral("A"));
    if (t.CurrentY + h <= t.ScaleHeight() - 3)
        return false;
    // A full left column gets a black divider down the middle from ColumnTop to 4 above the
    // bottom, with the colour in use restored. The cursor then moves to the top of the right
    // column. Returning true tells the caller the cursor has already moved.
    if (m_options.OptTwoCol && CurrentColumn == 1) {
        const QColor kept = t.colour;
        t.colour = Qt::black;
        t.Line(t.ScaleWidth() / 2, ColumnTop, t.ScaleWidth() / 2, t.ScaleHeight() - 4);
        t.colour = kept;
        CurrentColumn = 2;
        t.CurrentY = ColumnTop;
        t.CurrentX = t.ScaleWidth() / 2 + 2;
        return true;
    }
    // When printing, the break starts a new page with its header and resets to the left column at
    // x 0.
    if (m_toPrinter) {
        t.NewPage();
        Prn_Intestazione();
        t.Print();
        CurrentColumn = 1;
        t.CurrentX = 0;
        return true;
    }
    // On screen there is no next page, so PageFull is set and false is returned. Callers test
    // PageFull before drawing anything more.
    PageFull = true;
    return false;
}

void PagePrimitives::toRowStart()
{
    m_rowEndsInBlank = false;
    m_target.CurrentX = columnLeft();
    // LastChordEndX is reset with the row start, so chord placement on the new row measures from
    // the column's left edge.
    LastChordEndX = m_target.CurrentX;
}

void PagePrimitives::Prn_NewLine()
{
    if (!Prn_CheckForPage(1))
        m_target.Print();
    toRowStart();
}

void PagePrimitives::Prn_NewLineTwo()
{
    // Without a break, two Prints separate the rows. After a break that leaves the cursor in the
    // right column, one Print is made, and after a new printer page none is made.
    if (!Prn_CheckForPage(2)) {
        m_target.Print();
        m_target.Print();
    } else if (inRightColumn()) {
        m_target.Print();
    }
    toRowStart();
}

void PagePrimitives::Prn_PrintLyr(const QString &text, double wordRest)
{
    SongBookCanvas &t = m_target;
    t.colour = Qt::black;
    QString piece = text;
    // Blanks after the text may run into the margin: nothing shows there.
    QString shown = piece;
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    // Trailing blanks are left out of the width, so "love  " is measured as "love".
    const double end = t.CurrentX + t.TextWidth(shown);
    // wordRest is the width of the rest of a word that continues after this piece. A piece that
    // fits still wraps when its word would cross the edge, except at the column's left edge, where
    // wrapping would gain nothing.
    const bool wordGoesOver =
        wordRest > 0 && t.CurrentX > columnLeft() && end + wordRest > textEdge();
    if (end > textEdge() || wordGoesOver) {
        // The mark keeps one blank after the row's last word.
        t.printOnRow(m_rowEndsInBlank ? QStringLiteral("_") : QStringLiteral(" _"));
        Prn_NewLineTwo();
        // Leading blanks are dropped so the wrapped row starts at the margin.
        while (piece.startsWith(QLatin1Char(' ')))
            piece.remove(0, 1);
    }
    // On screen the break may have set PageFull, and then the piece is not drawn.
    if (PageFull)
        return;
    LyricX = t.CurrentX;
    t.font.bold = m_options.OptLyrBold;
    t.printOnRow(piece);
    t.font.bold = false;
    // An empty piece leaves the blank flag as it was.
    if (!piece.isEmpty())
        m_rowEndsInBlank = piece.endsWith(QLatin1Char(' '));
}

void PagePrimitives::Prn_PrintChord(const QString &text)
{
    SongBookCanvas &t = m_target;
    // Colour is used on screen or when colour printing is enabled. Otherwise the canvas keeps its
    // current colour.
    if (!m_toPrinter || m_options.OptColor)
        t.colour = ConsolePalette::colour(ConsolePalette::DarkRed);
    t.font.size = m_options.ChordSize;
    t.font.bold = true;
    // In strum mode, a chord that would cross the edge goes to a new row indented to StrumX.
    if (StrumMode && t.CurrentX + t.TextWidth(text) > textEdge()) {
        Prn_NewLine();
        t.CurrentX = StrumX;
    }
    // PageFull is checked after the possible new line, which may have just set it.
    if (!PageFull) {
        t.font.italic = true;
        t.printOnRow(text);
    }
    // Font and colour go back to lyric size and black even when nothing was drawn.
    t.font.bold = false;
    t.font.italic = false;
    t.font.size = m_options.LyricSize;
    t.colour = Qt::black;
}

void PagePrimitives::Prn_PrintStrum(const QString &text)
{
    if (PageFull)
        return;
    SongBookCanvas &t = m_target;
    if (!m_toPrinter || m_options.OptColor)
        t.colour = ConsolePalette::colour(ConsolePalette::DarkGreen);
    t.font.size = m_options.StrumSize;
    t.font.bold = true;
    t.font.italic = true;
    t.printOnRow(text);
    t.font.bold = false;
    t.font.size = m_options.LyricSize;
    t.font.italic = false;
    t.colour = Qt::black;
}

void PagePrimitives::Prn_Intestazione()
{
    SongBookCanvas &t = m_target;
    // The page number rises with every header, including headers whose drawing stops at the logo
    // error below.
    ++PageNumber;
    if (!Background.isNull()) {
        const double w = SongBookCanvas::pictureWidthMm(Background);
        const double h = SongBookCanvas::pictureHeightMm(Background);
        // The background is tiled from the top-left in picture-size steps. For example, a 50 mm
        // picture on a 190 mm page is drawn at x 0, 50, 100 and 150. A zero width or height skips
        // the tiling.
        for (double y = 0; h > 0 && y <= t.ScaleHeight(); y += h)
            for (double x = 0; w > 0 && x <= t.ScaleWidth(); x += w)
                t.drawPicture(x, y, Background);
    }
    // A failed logo draw counts as a printer error. Printing is cancelled, and the rest of the
    // header and the column state are left untouched.
    if (!t.drawLogo(0, 0)) {
        MessageBoxes::instance().show(QStringLiteral("Printer error !!"), QString(),
                                      MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        sharedState().dbtools.PrintCancelled = true;
        return;
    }

    t.CurrentY = 0;
    t.font.size = 10;
    t.font.bold = false;
    t.font.italic = false;
    const QString page = QStringLiteral("Pag. ") + QString::number(PageNumber);
    // The page number is right aligned: x equals the page width minus the text width.
    t.CurrentX = t.ScaleWidth() - t.TextWidth(page);
    t.colour = Qt::black;
    t.printOnRow(page);

    t.CurrentY = 0;
    t.CurrentX = 34;
    t.font.size = 20;
    t.font.bold = true;
    t.font.italic = true;
    t.colour = m_options.OptColor ? ConsolePalette::colour(ConsolePalette::DarkRed) : Qt::black;
    t.Print(QStringLiteral("ZELVIO Song Book"));

    t.font.size = 14;
    t.CurrentX = 100;
    // The title starts at x 100 and its size drops one point at a time from 14 until it fits or
    // reaches 8.
    while (t.font.size > 8 && t.CurrentX + t.TextWidth(Title) > t.ScaleWidth())
        t.font.size -= 1;
    const double titleSize = t.font.size;
    t.font.size = 10;
    const double bannerLine = t.TextHeight(QStringLiteral("A"));
    t.font.size = titleSize;
    // The title is placed so that it ends where a 10-point line below 12.2 would end. For example,
    // a banner line of 4 and a title height of 5 give a CurrentY of 11.2.
    t.CurrentY = 12.2 + bannerLine - t.TextHeight(QStringLiteral("A"));
    t.colour = Qt::black;
    t.Print(Title);

    t.font.size = m_options.LyricSize;
    t.font.italic = false;
    t.font.bold = false;
    t.colour = Qt::black;
    t.Line(0, t.CurrentY, t.ScaleWidth(), t.CurrentY);

    // ColumnTop lies just below the rule. Prn_CheckForPage returns the cursor here when it
    // switches to the right column.
    ColumnTop = t.CurrentY;
    AtLineStart = true;
    NewLineOwed = true;
    CurrentColumn = 1;
    t.CurrentX = 0;
    m_rowEndsInBlank = false;
}
