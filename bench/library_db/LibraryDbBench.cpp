// The song grid over a database of ZELVIO_BENCH_SONGS songs (100,000 when unset): (a) opening the
// default record source up to its first rows, (b) sorting by Name and by Author, both ways, up to
// the first rows, (c) the count of the status line (from the refresh until every row is counted
// in the background), without a window; then in the library window (d) finding "love" in the
// Name column from the first row, and a text no title holds (the whole column read), both once
// every row is counted, (e) finding "love" again from the current row, (f) the quick title list
// built afresh and (g) shown again unchanged. Beside each figure, `cli_ms` is the sqlite3
// command-line tool running the same SQL (for (d) to (g) the nearest plain SQL) on the same
// file (output to /dev/null): the floor, process start included. For (a) to (c) that SQL
// is the pass over every ID, the bulk of the work before the rows were shown a page at a time.
// Goals at 1,000,000 songs: open and sort under 100 ms, the title list's first build under
// 300 ms; each at most its `cli_ms` (the ratio printed after the table).
#include "core/Settings.h"
#include "library/LibraryDialogs.h"
#include "library/QuickTitleView.h"
#include "library/RecordSource.h"
#include "library/SongFields.h"
#include "library/frmDataGrid.h"
#include "platform/ui/MessageBoxes.h"
#include "support/OffscreenPlatform.h"
#include "support/SongDatabases.h"

#include <QCheckBox>
#include <QTableView>
#include <QTemporaryDir>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

GeneratedSongDatabase &database()
{
    static GeneratedSongDatabase db(benchSongCount());
    return db;
}

double cliMilliseconds(const QString &sql)
{
    return sqliteCliMilliseconds(database().path(), sql);
}

void OpenFirstRows(benchmark::State &state)
{
    RecordSource source;
    source.setDatabaseName(database().path());
    source.setRecordSource(DefaultRecordSource());
    for (auto _ : state) {
        if (DbError e = source.refresh())
            state.SkipWithError(qPrintable(e.description));
        benchmark::DoNotOptimize(source.model().fieldText(0, SongField::Name));
    }
    state.counters["rows"] = double(source.model().rowCount());
    QString sql;
    source.database()->idsStatement(DefaultRecordSource(), "ID", {}, sql);
    state.counters["cli_ms"] = cliMilliseconds(sql);
}

void Sort(benchmark::State &state, const QString &column, bool descending)
{
    RecordSource source;
    source.setDatabaseName(database().path());
    source.setRecordSource(DefaultRecordSource());
    source.refresh();
    for (auto _ : state) {
        if (DbError e = source.sort(column, descending))
            state.SkipWithError(qPrintable(e.description));
        benchmark::DoNotOptimize(source.model().fieldText(0, SongField::Name));
    }
    QString sql;
    source.database()->idsStatement(DefaultRecordSource(), "ID", {column, descending}, sql);
    state.counters["cli_ms"] = cliMilliseconds(sql);
}

void Count(benchmark::State &state)
{
    RecordSource source;
    source.setDatabaseName(database().path());
    source.setRecordSource(DefaultRecordSource());
    qint64 rows = 0;
    for (auto _ : state) {
        if (DbError e = source.refresh())
            state.SkipWithError(qPrintable(e.description));
        // The count arrives on the event loop once the rows are counted.
        while (!source.count(rows) && rows < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["rows"] = double(rows);
    QString sql;
    source.database()->idsStatement(DefaultRecordSource(), "ID", {}, sql);
    state.counters["cli_ms"] = cliMilliseconds(sql);
}

// The search text, and no dialog or message box on screen.
class Answers : public LibraryDialogs {
public:
    QString openFile(const FileRequest &) override { return {}; }
    QString saveFile(const FileRequest &) override { return {}; }
    std::optional<SortChoice> chooseSortColumn(const QString &, const QString &,
                                               const QStringList &) override
    {
        return std::nullopt;
    }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return text;
    }
    QString text = QStringLiteral("love");
};

class NoBoxes : public MessageBoxes {
public:
    using MessageBoxes::show;
    Answer show(const Box &) override { return AnswerOk; }
};

// The library window in database mode on the generated database.
struct LibraryWindow {
    LibraryWindow()
    {
        window.setDialogs(&answers);
        MessageBoxes::setInstance(&boxes);
        window.SuppressEvents = true; // the mode box writes no settings here
        window.optDBFile->setChecked(true);
        window.Data1().setDatabaseName(database().path());
        window.Data1().setRecordSource(DefaultRecordSource());
        window.Data1().refresh();
    }
    ~LibraryWindow() { MessageBoxes::setInstance(nullptr); }
    void toFirstRow()
    {
        const SongTableModel &model = window.Data1().model();
        window.grdDataGrid->setCurrentIndex(model.index(0, model.columns()[SongField::Name]));
    }

    Answers answers;
    NoBoxes boxes;
    frmDataGrid window{Settings::instance().display};
};

void FindInColumn(benchmark::State &state, const QString &text)
{
    LibraryWindow w;
    w.answers.text = text;
    // Once every row is counted: a search meanwhile also completes the rows.
    while (w.window.Data1().model().rowsPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        w.toFirstRow();
        w.window.FindInColumn(QString());
    }
    state.counters["row"] = w.window.grdDataGrid->currentIndex().row();
    state.counters["cli_ms"] =
        cliMilliseconds("SELECT ID FROM [All Songs] WHERE Name LIKE '%" + text + "%'");
}

void FindNext(benchmark::State &state)
{
    LibraryWindow w;
    w.toFirstRow();
    w.window.FindInColumn(QString());
    for (auto _ : state)
        w.window.FindNext();
    state.counters["row"] = w.window.grdDataGrid->currentIndex().row();
    state.counters["cli_ms"] =
        cliMilliseconds("SELECT ID FROM [All Songs] WHERE Name LIKE '%love%'");
}

// `rebuild`: the window's width changes by one pixel before each showing.
void QuickList(benchmark::State &state, bool rebuild)
{
    LibraryWindow w;
    w.window.resize(1200, 600);
    w.window.ShowSongList();
    w.window.grdSongs_LostFocus();
    int step = 1;
    for (auto _ : state) {
        if (rebuild) {
            state.PauseTiming();
            step = -step;
            w.window.resize(w.window.width() + step, w.window.height());
            state.ResumeTiming();
        }
        w.window.ShowSongList();
        state.PauseTiming();
        w.window.grdSongs_LostFocus();
        state.ResumeTiming();
    }
    state.counters["titles"] =
        w.window.grdSongs->model()->rowCount() * double(w.window.grdSongs->model()->columnCount());
    state.counters["cli_ms"] = cliMilliseconds("SELECT ID, Name FROM [All Songs] ORDER BY Name");
}

// After the table: each median beside its cli_ms, and the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            const auto cli = run.counters.find("cli_ms");
            if (cli == run.counters.end() || cli->second.value <= 0)
                continue;
            const double ms = run.GetAdjustedRealTime();
            m_lines.push_back(run.run_name.function_name + ": " + std::to_string(ms) +
                              " ms, sqlite3 " + std::to_string(cli->second.value) + " ms, ratio " +
                              std::to_string(ms / cli->second.value));
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const std::string &line : m_lines)
            std::printf("%s\n", line.c_str());
    }

private:
    std::vector<std::string> m_lines;
};

void configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

} // namespace

int main(int argc, char **argv)
{
    // The window reads and writes nothing of the user's own program folder.
    QTemporaryDir home;
    qputenv("ZELVIO_HOME", home.path().toUtf8());
    configure(benchmark::RegisterBenchmark("a_OpenFirstRows", OpenFirstRows));
    configure(benchmark::RegisterBenchmark("b_Sort/Name", Sort, QString("Name"), false));
    configure(benchmark::RegisterBenchmark("b_Sort/Name_desc", Sort, QString("Name"), true));
    configure(benchmark::RegisterBenchmark("b_Sort/Author", Sort, QString("Author"), false));
    configure(benchmark::RegisterBenchmark("b_Sort/Author_desc", Sort, QString("Author"), true));
    configure(benchmark::RegisterBenchmark("c_Count", Count));
    configure(benchmark::RegisterBenchmark("d_FindInColumn/love", FindInColumn, QString("love")));
    // No title holds it: the whole column is read.
    configure(benchmark::RegisterBenchmark("d_FindInColumn/absent", FindInColumn, QString("zqzq")));
    configure(benchmark::RegisterBenchmark("e_FindNext/love", FindNext)->Iterations(10));
    configure(benchmark::RegisterBenchmark("f_QuickList/first", QuickList, true));
    configure(benchmark::RegisterBenchmark("g_QuickList/again", QuickList, false));
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%d songs\n", benchSongCount());
    database(); // the file is built untimed
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
