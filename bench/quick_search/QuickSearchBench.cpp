// The quick search over a 100,000-song database, one keystroke more each time ("l", "lo",
// "lov", "love"; Name, Author and Category, karaoke only): the time from OK to the grid's
// first rows plus the count of the status line. Goal: under 30 ms per keystroke. Beside it,
// `cli_ms` is the sqlite3 tool running the same statement with SQLite's own LIKE ('%love%').
#include "dbtools/QuickSearch.h"
#include "library/RecordSource.h"
#include "library/SongFields.h"
#include "support/SongDatabases.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int SongCount = 100000;

GeneratedSongDatabase &database()
{
    static GeneratedSongDatabase db(SongCount);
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
    for (auto _ : state) {
        if (DbError e = source.refresh()) {
            state.SkipWithError(qPrintable(e.description));
            return;
        }
        source.count(count);
    }
    state.counters["rows"] = double(count);
    QString peer = sql;
    peer.replace('*', '%');
    state.counters["cli_ms"] = sqliteCliMilliseconds(database().path(), peer);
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
