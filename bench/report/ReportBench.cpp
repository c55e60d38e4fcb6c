// The printed report of 20,000 songs in author order: reading the rows, the layout alone on
// the printer's real metrics (a canvas that only counts), and the whole print to a PDF file.
// Goals: reading at most 1.5 x `cli_ms` (the sqlite3 tool running the same sorted statement),
// the layout under 1 s, the PDF under 5 s. Each is the median of 5 runs; `pages` beside it.
#include "dbtools/report/QtReportCanvas.h"
#include "dbtools/report/ReportRows.h"
#include "dbtools/report/ZelPrint.h"
#include "library/SongDb.h"
#include "platform/print/PrinterList.h"
#include "platform/ui/ZelvioLogo.h"
#include "support/SongDatabases.h"
#include "support/WidgetBenchMain.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// All three benchmarks use one database of 20,000 songs.
constexpr int SongCount = 20000;

GeneratedSongDatabase &database()
{
    // The database is static, so it is generated once, on first use, and shared by every benchmark
    // and repetition.
    static GeneratedSongDatabase db(SongCount);
    return db;
}

ReportSource source()
{
    return {database().path(), QStringLiteral("All Songs"), QString(), true};
}

// Counts what would be drawn.
class CountingCanvas : public ReportCanvas {
public:
    // Font and colour changes are ignored. Each drawing call and each new page only adds one to
    // `operations`, so the layout runs without any rendering cost.
    void setFont(const ReportFont &) override {}
    void setColor(const QColor &) override {}
    void drawText(double, double, const QString &) override { ++operations; }
    void drawRect(double, double, double, double, Line) override { ++operations; }
    // Returns true, since `operations` is above 0 once it has been incremented.
    bool drawLogo(double, double) override { return ++operations > 0; }
    void newPage() override { ++operations; }
    void endDoc() override {}
    void abortDoc() override {}
    qint64 operations = 0;
};

ReportOptions options()
{
    ReportOptions o;
    // A fixed date text keeps the laid-out text the same in every run.
    o.dateText = QStringLiteral("13/12/26");
    return o;
}

void ReadRows(benchmark::State &state)
{
    std::vector<ReportSong> songs;
    for (auto _ : state) {
        // The rows from the last run stay in `songs`, and the `rows` counter reads them.
        if (DbError e = ReadReportRows(source(), songs)) {
            state.SkipWithError(qPrintable(e.description));
            return;
        }
    }
    state.counters["rows"] = double(songs.size());
    // This runs after the timed loop. It asks the database for the statement of the source, then
    // times the sqlite3 tool on the same row statement as `cli_ms`.
    DbError error;
    auto db = SongDb::open(database().path(), error);
    QString statement;
    db->sourceStatement(source().currentSql, statement);
    state.counters["cli_ms"] =
        sqliteCliMilliseconds(database().path(), ReportRowsStatement(statement, source()));
}

void Layout(benchmark::State &state)
{
    std::vector<ReportSong> songs;
    // The rows are read once, outside the timing, so Layout measures only the layout.
    ReadReportRows(source(), songs);
    QTemporaryDir dir;
    // The PDF writer is opened only to give the printer's real page area, in millimetres, and its
    // text metrics.
    PdfOutput pdf(dir.filePath(QStringLiteral("unused.pdf")));
    pdf.open();
    pdf.setQuality(-3);
    const QRectF area = pdf.writer().pageLayout().paintRect(QPageLayout::Millimeter);
    int pages = 0;
    for (auto _ : state) {
        // Each run measures text on the PDF writer, so line breaks and page breaks match a real
        // print.
        DeviceTextMeasure measure(&pdf.writer());
        CountingCanvas canvas;
        bool cancelled = false;
        ZelPrint print(canvas, measure, cancelled);
        print.PrintSetupFont(area.width(), area.height(), options());
        print.PrintSongs(songs);
        // The page count from the last run becomes the `pages` counter.
        pages = print.page();
        benchmark::DoNotOptimize(canvas.operations);
    }
    state.counters["pages"] = pages;
}

void WholePdf(benchmark::State &state)
{
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        // Everything happens inside the loop, including reading the rows, so the time covers the
        // whole print.
        std::vector<ReportSong> songs;
        PdfOutput pdf(dir.filePath(QStringLiteral("report.pdf")));
        if (!pdf.open()) {
            state.SkipWithError("the PDF file could not be made");
            return;
        }
        pdf.setQuality(-3);
        QtReportCanvas canvas(pdf.writer(), nullptr, ZelvioLogo());
        bool cancelled = false;
        ZelPrint print(canvas, canvas.measure(), cancelled);
        // The canvas is begun before PrintSetupFont reads its width and height.
        if (!canvas.begin()) {
            state.SkipWithError("the PDF file could not be started");
            return;
        }
        print.PrintSetupFont(canvas.width(), canvas.height(), options());
        ReadReportRows(source(), songs);
        print.PrintSongs(songs);
        // The document is ended on the canvas before the PDF output is committed.
        canvas.endDoc();
        pdf.commit();
        pages = print.page();
    }
    state.counters["pages"] = pages;
}

} // namespace

// ReadRows and Layout let the library choose how many iterations to run. WholePdf runs one print
// per repetition.
BENCHMARK(ReadRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Layout)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(WholePdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
