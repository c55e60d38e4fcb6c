// The song grid over a 100,000-song database, without a window: (a) opening the default
// record source up to its first rows, (b) sorting by Name and by Author, both ways, (c) the
// count of the status line. Beside each figure, `cli_ms` is the sqlite3 command-line tool
// running the same SQL on the same file (output to /dev/null): the floor, process start
// included. For (a) and (b) that SQL is the pass over the IDs, the bulk of the work; the
// grid then reads the rows in view by ID.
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
    source.refresh();
    qint64 rows = 0;
    for (auto _ : state) {
        if (DbError e = source.count(rows))
            state.SkipWithError(qPrintable(e.description));
    }
    state.counters["rows"] = double(rows);
    QString sql;
    source.database()->countStatement(DefaultRecordSource(), sql);
    state.counters["cli_ms"] = cliMilliseconds(sql);
}

void configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    database(); // build the file before any timing
    configure(benchmark::RegisterBenchmark("a_OpenFirstRows", OpenFirstRows));
    configure(benchmark::RegisterBenchmark("b_Sort/Name", Sort, QString("Name"), false));
    configure(benchmark::RegisterBenchmark("b_Sort/Name_desc", Sort, QString("Name"), true));
    configure(benchmark::RegisterBenchmark("b_Sort/Author", Sort, QString("Author"), false));
    configure(benchmark::RegisterBenchmark("b_Sort/Author_desc", Sort, QString("Author"), true));
    configure(benchmark::RegisterBenchmark("c_Count", Count));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
