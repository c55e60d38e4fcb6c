// The quick search over a database of ZELVIO_BENCH_SONGS songs (100,000 when unset), one
// keystroke more each time ("l", "lo", "lov", "love"; Name, Author and Category, karaoke
// only), each typed after the search one keystroke shorter has been counted: the time from OK
// to the grid's first rows. Goals: under 16 ms per keystroke at 100,000 songs, under 50 ms at
// 1,000,000. `count_ms` is the time from OK until the status line's count is known (counted
// in the background). Beside them, `cli_ms` is the sqlite3 tool running the same statement
// with SQLite's own LIKE ('%love%'), `ratio` the median keystroke over it (goal at most 1)
// and `count_ratio` the median count over it. Twenty keystrokes each: the untimed search
// before every keystroke takes most of the run.
#include "dbtools/QuickSearch.h"
#include "library/RecordSource.h"
#include "library/SongFields.h"
#include "support/SongDatabases.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

    namespace {

GeneratedSongDatabase &database()
{
    static GeneratedSongDatabase db(benchSongCount());
    return db;
}

QString searchSql(const QString &text)
{
    QuickSearchChoice choice;
    choice.text = text;
    choice.boxes = {1, 1, 1, 0, 1};
    return BuildQuickSearchSql(BuildSelectClause(), choice);
}

DbError search(RecordSource &source, const QString &sql)
{
    source.setRecordSource(sql);
    return source.refresh();
}

// Waits on the event loop for the count of the status line.
qint64 countOf(RecordSource &source)
{
    qint64 count = -1;
    while (!source.count(count) && count < 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return count;
}

double median(std::vector<double> runs)
{
    if (runs.empty())
        return 0;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void Keystroke(benchmark::State &state, const QString &text)
{
    const QString sql = searchSql(text);
    // The search before this keystroke: one character shorter, or the whole song table.
    const QString before = text.size() > 1 ? searchSql(text.chopped(1)) : DefaultRecordSource();
    RecordSource source;
    source.setDatabaseName(database().path());
    qint64 count = 0;
    std::vector<double> firstRows, counted;
    for (auto _ : state) {
        state.PauseTiming();
        if (DbError e = search(source, before)) {
            state.SkipWithError(qPrintable(e.description));
            return;
        }
        countOf(source);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (DbError e = search(source, sql)) {
            state.SkipWithError(qPrintable(e.description));
            return;
        }
        benchmark::DoNotOptimize(source.model().fieldText(0, SongField::Name));
        firstRows.push_back(t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        count = countOf(source);
        counted.push_back(t.nsecsElapsed() / 1e6);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(count);
    QString peer = sql;
    peer.replace('*', '%');
    const double cli = sqliteCliMilliseconds(database().path(), peer);
    state.counters["cli_ms"] = cli;
    state.counters["first_ms"] = median(firstRows);
    state.counters["count_ms"] = median(counted);
    if (cli > 0 && !firstRows.empty()) {
        state.counters["ratio"] = median(firstRows) / cli;
        state.counters["count_ratio"] = median(counted) / cli;
    }
}

} // namespace

BENCHMARK_CAPTURE(Keystroke, l, QStringLiteral("l"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(Keystroke, lo, QStringLiteral("lo"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(Keystroke, lov, QStringLiteral("lov"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(Keystroke, love, QStringLiteral("love"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the data folder is found beside the program
    benchmark::Initialize(&argc, argv);
    database(); // built before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
