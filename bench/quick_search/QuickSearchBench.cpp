// The quick search over a database of ZELVIO_BENCH_SONGS songs (100,000 when unset), one
// keystroke more each time ("l", "lo", "lov", "love"; Name, Author and Category, karaoke
// only): the time from OK to the grid's first rows plus the count of the status line. Goals:
// under 16 ms per keystroke at 100,000 songs, under 50 ms at 1,000,000. Beside it, `cli_ms` is
// the sqlite3 tool running the same statement with SQLite's own LIKE ('%love%'), and `ratio`
// the median keystroke over it (goal at most 1).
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

void Keystroke(benchmark::State &state, const QString &text)
{
    QuickSearchChoice choice;
    choice.text = text;
    choice.boxes = {1, 1, 1, 0, 1};
    const QString sql = BuildQuickSearchSql(BuildSelectClause(), choice);
    RecordSource source;
    source.setDatabaseName(database().path());
    source.setRecordSource(sql);
    qint64 count = 0;
    std::vector<double> runs;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (DbError e = source.refresh()) {
            state.SkipWithError(qPrintable(e.description));
            return;
        }
        source.count(count);
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    state.counters["rows"] = double(count);
    QString peer = sql;
    peer.replace('*', '%');
    const double cli = sqliteCliMilliseconds(database().path(), peer);
    state.counters["cli_ms"] = cli;
    std::sort(runs.begin(), runs.end());
    if (cli > 0 && !runs.empty())
        state.counters["ratio"] = runs[runs.size() / 2] / cli;
}

} // namespace

BENCHMARK_CAPTURE(Keystroke, l, QStringLiteral("l"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, lo, QStringLiteral("lo"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, lov, QStringLiteral("lov"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, love, QStringLiteral("love"))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the data folder is found beside the program
    benchmark::Initialize(&argc, argv);
    database(); // built before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
