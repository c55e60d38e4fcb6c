#pragma once

#include "dbtools/report/ReportCanvas.h"
#include "dbtools/report/ReportLayout.h"

#include <QString>

#include <functional>
#include <vector>

// One song of the report, Null fields already shown as "****".
struct ReportSong {
    QString author;
    QString name;
};

// What one print run is asked for.
struct ReportOptions {
    double characterSize = 9; // points, the song lines
    bool coloured = false;
    int fromPage = 1;
    int toPage = 999999;
    bool authorOrder = true; // author headings; else the author beside the names
    QString dateText;
};

// The report's layout and printing: set up once per run, then the songs one by one. It draws
// through a canvas and measures through a measure, so it runs the same on a printer and in a
// test. Placement runs on pages outside the range too; only the drawing is skipped, so a part
// of the report has the page numbers and contents of the whole.
class ZelPrint {
public:
    static constexpr const char *FontFamily = "Arial";
    static constexpr int AllPages = 999999;

    // At each printed page's start: the page number, the songs laid out so far and in all.
    using PageYield = std::function<void(int page, qsizetype done, qsizetype total)>;
    // Shows "Printer error !!" when the logo cannot be drawn.
    using PrinterError = std::function<void()>;

    ZelPrint(ReportCanvas &canvas, TextMeasure &measure, bool &cancelled);

    void setPageYield(PageYield yield) { m_yield = std::move(yield); }
    void setPrinterError(PrinterError error) { m_printerError = std::move(error); }

    // Prepares the layout for a printable area of w by h millimetres.
    void PrintSetupFont(double w, double h, const ReportOptions &options);
    // Lays out the songs until the last one, the page after the range, or a cancel (which
    // aborts the document). Does not end the document.
    void PrintSongs(const std::vector<ReportSong> &songs);

    void PrintReportPage();
    void PrintReportColumns(const QString &author, const QString &name);
    void PrintReportRows(const QString &author, const QString &name);

    const ReportLayout &layout() const { return m_layout; }
    int page() const { return m_page; }
    bool aborted() const { return m_aborted; }

private:
    bool isRepeat(const QString &author, const QString &name) const;
    bool startPageIfTop();
    void advanceRow(int lines);
    void advanceColumn();
    void use(const ReportFont &font);
    void colour(int r, int g, int b);
    QStringList wrap(const QString &text, double width);

    ReportCanvas &m_canvas;
    TextMeasure &m_measure;
    bool &m_cancelled;
    PageYield m_yield;
    PrinterError m_printerError;

    ReportOptions m_options;
    ReportLayout m_layout;
    double m_width = 0;
    int m_page = 0;
    int m_column = 0;
    int m_row = 0;
    bool m_pageInRange = false;
    bool m_aborted = false;
    QString m_lastAuthor;
    QString m_lastName;
    qsizetype m_done = 0;
    qsizetype m_total = 0;
};
