/*
 * Lays out the report's songs page by page on a ReportCanvas, sizing text with a TextMeasure that
 * holds the same font. PrintSetupFont must run first: it resets the position and computes the
 * layout from the line height. PrintSongs then places each song at the current page, column and
 * row, either as author headings with names below or with author and name side by side. Pages
 * before fromPage are laid out but not drawn, so page numbers match a full print.
 */
#include "dbtools/report/ZelPrint.h"

#include "dbtools/report/ReportCanvas.h"

#include <algorithm>

namespace {

QString trimmedEnd(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace())
        --n;
    return text.left(n);
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ZelPrint::ZelPrint(ReportCanvas &canvas, TextMeasure &measure, bool &cancelled)
    : m_canvas(canvas), m_measure(measure), m_cancelled(cancelled)
{
}

void ZelPrint::PrintSetupFont(double w, double h, const ReportOptions &options)
{
    m_options = options;
    m_width = w;
    m_page = m_column = m_row = 0;
    m_pageInRange = m_aborted = false;
    m_lastAuthor.clear();
    m_lastName.clear();
    use({options.characterSize, false, false});
    // The line height is the font's height plus 0.3 mm above the text and 0.3 mm below it.
    const double lineHeight = m_measure.textHeight(QStringLiteral("AA")) + 0.3 + 0.3;
    m_layout = ReportLayout::compute(w, h, lineHeight);
}

void ZelPrint::PrintSongs(const std::vector<ReportSong> &songs)
{
    m_total = qsizetype(songs.size());
    for (m_done = 0; m_done < m_total; ++m_done) {
        // Cancellation is checked before each song; PrintReportPage also sets it when the logo
        // cannot be drawn.
        if (m_cancelled) {
            m_canvas.abortDoc();
            m_aborted = true;
            return;
        }
        const ReportSong &song = songs[size_t(m_done)];
        if (m_options.authorOrder)
            PrintReportColumns(song.author, song.name);
        else
            PrintReportRows(song.author, song.name);
        // Once a song has started a page past toPage, nothing more is laid out.
        if (m_page > m_options.toPage)
            return;
    }
}

void ZelPrint::PrintReportPage()
{
    m_pageInRange = false;
    ++m_page;
    // Clearing the last author makes the first song of each page print its author again.
    m_lastAuthor.clear();
    if (m_page < m_options.fromPage)
        return;
    // The first page drawn uses the canvas's first sheet. The break asked for after toPage is
    // followed by nothing drawn, so it adds no sheet.
    if (m_page > m_options.fromPage)
        m_canvas.newPage();
    if (m_page > m_options.toPage)
        return;
    m_pageInRange = true;
    if (m_yield)
        m_yield(m_page, m_done, m_total);

    // A logo that cannot be drawn stops the whole print: the error callback runs if one is set,
    // and the run is cancelled.
    if (!m_canvas.drawLogo(0, 0)) {
        if (m_printerError)
            m_printerError();
        m_cancelled = true;
        return;
    }
    use({20, true, true});
    colour(m_options.coloured ? 128 : 0, 0, 0);
    m_canvas.drawText(34, 0, QStringLiteral("ZELVIO Songs"));

    use({12, true, true});
    colour(0, 0, 0);
    const QString pageText = QStringLiteral("Page  %1").arg(m_page);
    // The page number is right-aligned 1 mm inside the printable width, with the date below it.
    m_canvas.drawText(m_width - m_measure.textWidth(pageText) - 1, 0, pageText);
    const double below = m_measure.textHeight(pageText);

    use({9, false, true});
    m_canvas.drawText(m_width - m_measure.textWidth(m_options.dateText) - 1, below,
                      m_options.dateText);
}

bool ZelPrint::isRepeat(const QString &author, const QString &name) const
{
    // Case and surrounding blanks are ignored. The last name is cleared at each new author and
    // each new column, so a repeat there prints again.
    return sameText(author.trimmed(), m_lastAuthor) && sameText(name.trimmed(), m_lastName);
}

// Starts the page when the next song goes to its top; false when nothing more is to be laid
// out (cancelled, or past the last page asked for).
bool ZelPrint::startPageIfTop()
{
    // Row 0 of column 0 means that the previous page is full or that nothing has been printed yet.
    if (m_column == 0 && m_row == 0)
        PrintReportPage();
    return !m_cancelled && m_page <= m_options.toPage;
}

void ZelPrint::PrintReportColumns(const QString &author, const QString &name)
{
    if (isRepeat(author, name) || !startPageIfTop())
        return;
    const QString trimmedAuthor = author.trimmed();
    use({m_options.characterSize + 2, true, true});
    if (!sameText(trimmedAuthor, m_lastAuthor)) {
        const bool atTop = m_row == 0;
        const double x = m_layout.columnLeft(m_column);
        const double y = m_layout.rowTop(m_row);
        const double width = m_layout.columnWidth;
        const QStringList lines = wrap(trimmedAuthor, width - 3);
        // A heading taller than a whole column is cut to the column.
        const int a = std::min(wrappedLineCount(lines), m_layout.rows);
        // Pages out of range advance the position exactly as drawn pages do.
        if (m_pageInRange) {
            colour(0, m_options.coloured ? 128 : 0, 0);
            m_canvas.drawRect(x, y, x + width - 2, y + a * m_layout.lineHeight,
                              ReportCanvas::Line::Dotted);
            colour(m_options.coloured ? 128 : 0, 0, 0);
            for (int i = 0; i < a; ++i)
                m_canvas.drawText(x + (width - m_measure.textWidth(lines[i])) / 2 - 1,
                                  y + i * m_layout.lineHeight + 0.3, lines[i]);
        }
        m_lastAuthor = trimmedAuthor;
        m_lastName.clear();
        // Example: with 60 rows, a two-line heading at row 59 reaches row 61 and moves on to the
        // next column.
        advanceRow(a);
        if (m_column == 0 && m_row == 0) {
            // The heading ended the page: the song starts the next page, heading and all. A
            // heading that filled a column from its top would fill the next one again, so its
            // name follows on the new page without it.
            if (!atTop) {
                PrintReportColumns(author, name);
                return;
            }
            if (!startPageIfTop())
                return;
        }
    }

    use({m_options.characterSize, false, false});
    // Only trailing blanks are removed, so leading blanks are kept in the printed name.
    const QStringList lines = wrap(trimmedEnd(name), m_layout.columnWidth - 3);
    const int m = wrappedLineCount(lines);
    if (m_pageInRange) {
        colour(0, 0, m_options.coloured ? 255 : 0);
        for (int i = 0; i < m; ++i)
            m_canvas.drawText(m_layout.columnLeft(m_column),
                              m_layout.rowTop(m_row) + i * m_layout.lineHeight + 0.3, lines[i]);
    }
    m_lastName = name.trimmed();
    advanceRow(m);
}

void ZelPrint::PrintReportRows(const QString &author, const QString &name)
{
    if (isRepeat(author, name) || !startPageIfTop())
        return;
    const QString trimmedAuthor = author.trimmed();
    const double x = m_layout.columnLeft(m_column);
    const double y = m_layout.rowTop(m_row);
    const double authorWidth = m_layout.authorWidth;
    const double lineHeight = m_layout.lineHeight;
    use({m_options.characterSize, false, true});
    int a = 0;
    if (!sameText(trimmedAuthor, m_lastAuthor)) {
        const QStringList lines = wrap(trimmedAuthor, authorWidth - 1);
        a = wrappedLineCount(lines);
        colour(m_options.coloured ? 128 : 0, 0, 0);
        if (m_pageInRange) {
            m_canvas.drawRect(x, y, x + authorWidth - 0.5, y + a * lineHeight,
                              ReportCanvas::Line::Dotted);
            // The author is right-aligned inside its part of the column, 1 mm from where the name
            // starts.
            for (int i = 0; i < a; ++i)
                m_canvas.drawText(x + authorWidth - m_measure.textWidth(lines[i]) - 1,
                                  y + i * lineHeight + 0.3, lines[i]);
        }
        m_lastAuthor = trimmedAuthor;
        m_lastName.clear();
    }

    use({m_options.characterSize, false, false});
    // The name fills the rest of the column, and its solid box ends 2 mm before the next column.
    const QStringList lines = wrap(trimmedEnd(name), m_layout.columnWidth - authorWidth - 2);
    const int m = wrappedLineCount(lines);
    if (m_pageInRange) {
        colour(0, 0, m_options.coloured ? 128 : 0);
        m_canvas.drawRect(x + authorWidth - 0.5, y, x + m_layout.columnWidth - 2,
                          y + m * lineHeight, ReportCanvas::Line::Solid);
        colour(0, 0, m_options.coloured ? 255 : 0);
        for (int i = 0; i < m; ++i)
            m_canvas.drawText(x + authorWidth, y + i * lineHeight + 0.3, lines[i]);
    }
    m_lastName = name.trimmed();
    // The row advances by the taller of the author part and the name part.
    advanceRow(std::max(a, m));
}

void ZelPrint::advanceRow(int lines)
{
    m_row += lines;
    if (m_row > m_layout.rows - 1)
        advanceColumn();
}

void ZelPrint::advanceColumn()
{
    ++m_column;
    m_row = 0;
    m_lastAuthor.clear();
    m_lastName.clear();
    // Passing the last column returns to column 0 and row 0, which startPageIfTop takes as the
    // start of a new page.
    if (m_column > m_layout.columns - 1)
        m_column = 0;
}

void ZelPrint::use(const ReportFont &font)
{
    m_canvas.setFont(font);
    // The canvas draws while the measure sizes the text; if their fonts differed, wrapped lines
    // would not match what is printed.
    m_measure.setFont(font);
}

void ZelPrint::colour(int r, int g, int b)
{
    m_canvas.setColor(QColor(r, g, b));
}

QStringList ZelPrint::wrap(const QString &text, double width)
{
    return FitTextToWidth(text, width, m_measure);
}
