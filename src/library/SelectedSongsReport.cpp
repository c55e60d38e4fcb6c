/*
 * Shows the songs the grid lists as a paged list in a print preview. PrintSelectedSongs reuses the
 * grid's open database or opens the file itself, saves the grid's record source as the work query,
 * reads every row of that query and wraps them in a SelectedSongsReport. It then hands the report
 * to m_preview, showPreview by default, whose dialog calls paint each time it needs the pages. Any
 * failure shows a message and opens the report window instead. The wait cursor set at the start is
 * restored on every path; showPreview lifts it while its dialog runs and sets it again afterwards.
 */
#include "library/SelectedSongsReport.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/DbToolsServices.h"
#include "core/neighbours/Neighbours.h"
#include "library/SongDb.h"
#include "library/frmDataGrid.h"
#include "platform/AppFolder.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include <memory>

namespace {

// The columns the list prints when the rows have them, with their share of the line.
struct ListColumn {
    const char *name;
    double share;
};
// Shares are relative weights: with all four columns the total is 10.5, so Name gets 4/10.5 of the
// line and Codes 1.5/10.5.
constexpr ListColumn ListColumns[] = {{"Name", 4}, {"Author", 3}, {"Category", 2}, {"Codes", 1.5}};
// A column outside the list only ever prints when none of the listed columns is present, so in
// that case every column gets this same share and all widths come out equal.
constexpr double OtherColumnShare = 2;
constexpr int FontPoints = 9;

// Column names match case-insensitively; an unmatched name gets OtherColumnShare.
double shareOf(const QString &column)
{
    for (const ListColumn &c : ListColumns) {
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.share;
    }
    return OtherColumnShare;
}

// Uses the default printer, or, when there is none, a PDF printer writing SelectedSongs.pdf into
// the service folder (the program folder when that is unset). Returns false only when the printer
// is not valid.
bool showPreview(const SelectedSongsReport &report)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    std::unique_ptr<QPrinter> printer =
        info.isNull() ? std::make_unique<QPrinter>() : std::make_unique<QPrinter>(info);
    if (info.isNull()) {
        const QString folder =
            coreState().ServiceFolder.isEmpty() ? AppFolder::path() : coreState().ServiceFolder;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder + QStringLiteral("/SelectedSongs.pdf"));
    }
    if (!printer->isValid())
        return false;
    QPrintPreviewDialog preview(printer.get());
    // Capturing the report by reference holds because exec below is modal and returns before this
    // function does.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&report](QPrinter *p) { report.paint(*p); });
    // Sized to the screen as well, for desktops whose window manager does not maximise.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        preview.resize(screen->availableGeometry().size());
    preview.setWindowState(Qt::WindowMaximized);
    // The wait cursor is lifted for the modal dialog and set again afterwards, so the caller's own
    // restore still balances its set.
    QApplication::restoreOverrideCursor();
    preview.exec();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return true;
}

} // namespace

// The title message gets the database file's name as %1 and the row count as %2.
SelectedSongsReport::SelectedSongsReport(QString databaseFileName, ResultTable rows)
    : m_rows(std::move(rows))
{
    m_title = GetMessageText(MessageNumber::SelectedSongsTitle)
                  .arg(databaseFileName, QString::number(m_rows.rowCount()));
    const QStringList names = m_rows.columnNames();
    // The outer loop runs over the rows' columns, so the listed columns print in the order the
    // rows hold them, not the order of ListColumns.
    for (int c = 0; c < names.size(); ++c) {
        for (const ListColumn &listed : ListColumns) {
            if (names[c].compare(QLatin1String(listed.name), Qt::CaseInsensitive) == 0)
                m_columns << c;
        }
    }
    if (m_columns.isEmpty()) {
        for (int c = 0; c < names.size(); ++c)
            m_columns << c;
    }
}

void SelectedSongsReport::paint(QPrinter &printer) const
{
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    // Painter coordinates on the printer start at the paintable area's corner, so only that
    // rectangle's size is used, placed at 0,0.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    QFont font(QStringLiteral("DejaVu Sans"), FontPoints);
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(font);
    const int line = painter.fontMetrics().height();
    const int gap = line / 2;
    // The footer takes the last text line of the page.
    const int footerTop = area.bottom() - line;

    double totalShare = 0;
    for (int c : m_columns)
        totalShare += shareOf(m_rows.columnNames()[c]);
    QList<int> left, width;
    int x = area.left();
    for (int c : m_columns) {
        // Example: a width of 1050 with all four columns gives Name 400, Author 300, Category 200
        // and Codes 150. Each cell is drawn `gap` narrower to keep space between columns, and the
        // int truncation can leave a few pixels unused at the right.
        const int w = int(area.width() * shareOf(m_rows.columnNames()[c]) / totalShare);
        left << x;
        width << w - gap;
        x += w;
    }

    int pageNumber = 1;
    int y = 0;
    // Takes a function from column index to text, elides each cell to its width and advances y by
    // one line.
    auto drawCells = [&](auto cellText) {
        for (int i = 0; i < m_columns.size(); ++i) {
            const QString text =
                painter.fontMetrics().elidedText(cellText(m_columns[i]), Qt::ElideRight, width[i]);
            painter.drawText(QRect(left[i], y, width[i], line), Qt::AlignLeft | Qt::AlignVCenter,
                             text);
        }
        y += line;
    };
    // The title appears only on page one; headings and the rule under them are repeated on every
    // page, then the normal font is restored for the rows.
    auto startPage = [&] {
        y = area.top();
        if (pageNumber == 1) {
            painter.setFont(bold);
            painter.drawText(QRect(area.left(), y, area.width(), line),
                             Qt::AlignLeft | Qt::AlignVCenter, m_title);
            y += line + gap;
        }
        painter.setFont(bold);
        drawCells([this](int c) { return m_rows.columnNames()[c]; });
        painter.drawLine(area.left(), y, area.right(), y);
        y += gap / 2;
        painter.setFont(font);
    };
    const QString pageText = GetMessageText(MessageNumber::SelectedSongsPage);
    auto footer = [&] {
        painter.drawText(QRect(area.left(), footerTop, area.width(), line), Qt::AlignCenter,
                         pageText.arg(pageNumber));
    };

    startPage();
    for (qsizetype row = 0; row < m_rows.rowCount(); ++row) {
        // A new page starts when the next row would run into the gap above the footer.
        if (y + line > footerTop - gap) {
            footer();
            printer.newPage();
            ++pageNumber;
            startPage();
        }
        drawCells([this, row](int c) { return m_rows.text(row, c); });
    }
    // The last page gets its footer here, which also covers a list with no rows: one page with
    // title and headings only.
    footer();
}

// showPreview is the default; setPreview can replace it.
SelectedSongsPrinter::SelectedSongsPrinter(frmDataGrid &window)
    : m_window(window), m_preview(showPreview)
{
}

void SelectedSongsPrinter::PrintSelectedSongs(const QString &databaseFile, const QString &sql,
                                              int view)
{
    Q_UNUSED(view); // every view is the print preview
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The grid's open database is used only when it is the same file, compared by canonical path;
    // otherwise the file is opened here and the error is not inspected, since a null database
    // falls through to the failure message.
    SongDb *db = m_window.Data1().database();
    std::unique_ptr<SongDb> own;
    if (!db ||
        QFileInfo(db->path()).canonicalFilePath() != QFileInfo(databaseFile).canonicalFilePath()) {
        DbError error;
        own = SongDb::open(databaseFile, error);
        db = own.get();
    }
    const QString workQuery = QLatin1String(WorkQuery);
    bool shown = false;
    QString statement;
    ResultTable rows;
    // The previous work query is deleted first so the create below does not collide with it.
    // sourceStatement then turns `sql`, a SELECT or a table or query name, into a checked SELECT.
    if (db && !db->deleteQuery(workQuery) && !db->sourceStatement(sql, statement)) {
        statement = statement.trimmed();
        while (statement.endsWith(QLatin1Char(';')))
            statement = statement.chopped(1).trimmed();
        // The rows are read back through the saved view.
        if (!db->createQuery(workQuery, statement) &&
            !db->connection().query(QStringLiteral("SELECT * FROM [Selected_Songs_DONTUSEIT]"), {},
                                    rows)) {
            // The database opened here is released before the modal preview runs; the rows were
            // already read into `rows`.
            own.reset();
            shown =
                m_preview(SelectedSongsReport(QFileInfo(databaseFile).fileName(), std::move(rows)));
        }
    }
    own.reset();
    // Reached when the database did not open, any step returned an error, or the preview could not
    // start.
    if (!shown) {
        QApplication::restoreOverrideCursor();
        MessageBoxes::instance().show(GetMessageText(1257), QString(), MessageBoxes::NoIcon,
                                      MessageBoxes::Ok);
        if (DbToolsServices *tools = neighbours().dbtools)
            tools->frmReport_Show();
        return;
    }
    // After a shown preview the grid is refreshed and its column widths set again. The work query
    // stays saved until the next print deletes it.
    m_window.Data1().refresh();
    m_window.SetGridColumnWidths();
    QApplication::restoreOverrideCursor();
}
