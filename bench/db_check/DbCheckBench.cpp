// The lyrics finder's walk over a generated library of 100,000 songs with their own files (one
// in ten with lyrics), 1 % of the files removed and 1 % emptied: count-only, and tagging the
// lyric songs with "K" on a fresh copy of the database. Peers: ReadMidiFileInfo over the same
// files in a plain loop (ReaderLoop) and the sqlite3 tool doing the walk's database work
// (CliRead, CliTag). Goal: each walk at most 1.25 x (ReaderLoop + the matching Cli figure).
#include "core/LyricCounts.h"
#include "core/MidiHeaderReader.h"
#include "core/neighbours/SharedState.h"
#include "dbtools/SongFileActions.h"
#include "dbtools/check/DatabaseCheck.h"
#include "dbtools/check/ThrottledYield.h"
#include "library/RecordSource.h"
#include "platform/db/DbConnection.h"
#include "platform/ui/MessageBoxes.h"
#include "playback/MidiFileHeaderReader.h"
#include "support/CliTiming.h"
#include "support/SongDatabases.h"
#include "support/WidgetBenchMain.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int PageSize = 500;

GeneratedSongLibrary &library()
{
    static GeneratedSongLibrary songs;
    return songs;
}

// Removes one file in a hundred and empties another.
void damageFiles()
{
    const QStringList &files = library().files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i % 100 == 37)
            QFile::remove(files[i]);
        else if (i % 100 == 73)
            QFile::resize(files[i], 0);
    }
}

class NoBoxes : public MessageBoxes {
public:
    NoBoxes() { setInstance(this); }
    ~NoBoxes() override { setInstance(nullptr); }
    using MessageBoxes::show;
    Answer show(const Box &) override { return No; }
};

// A fresh copy of the database with every Codes cleared, so that tagging writes.
QString untaggedCopy(const QString &name)
{
    const QString path = library().copyDatabase(name);
    DbError error;
    auto db = openSongDatabase(path, error);
    if (!db || db->exec("UPDATE [All Songs] SET Codes = NULL"))
        qFatal("cannot prepare %s", qPrintable(path));
    return path;
}

void runWalk(benchmark::State &state, const QString &lyricCode)
{
    NoBoxes boxes;
    ShellSongFileActions files;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = untaggedCopy("walk.zdb");
        sharedState().library.DatabaseName = path;
        RecordSource source;
        source.setDatabaseName(path);
        source.setRecordSource(QStringLiteral("SELECT * FROM [All Songs]"));
        if (source.refresh())
            qFatal("cannot read the songs");
        DatabaseCheck check({ReadMidiFileInfo,
                             files,
                             [](const QString &, const QString &) {},
                             ThrottledYield(),
                             {}});
        DatabaseCheck::Options options;
        options.lyricCode = lyricCode;
        state.ResumeTiming();
        if (check.run(source, options) != DatabaseCheck::Outcome::Finished)
            state.SkipWithError("the walk did not finish");
        // The walk starts before the view has counted its rows: it must walk them all.
        if (check.processed() != library().files().size())
            state.SkipWithError("the walk did not reach every song");
        state.counters["songs"] = check.processed();
        state.counters["lyrics"] = check.lyricSongs();
        state.counters["problems"] = check.problemSongs();
    }
}

void CountOnly(benchmark::State &state)
{
    runWalk(state, QString());
}

void TagLyrics(benchmark::State &state)
{
    runWalk(state, QStringLiteral("K"));
}

void ReaderLoop(benchmark::State &state)
{
    for (auto _ : state) {
        int lyrics = 0;
        for (const QString &path : library().files())
            lyrics += ReadMidiFileInfo(path, true, true).HasLyrics != 0 ? 1 : 0;
        state.counters["lyrics"] = lyrics;
    }
}

// The walk's reads as the sqlite3 tool runs them: the IDs, then the five fields by ID a page
// at a time; with `tag`, the updates of the lyric songs in one transaction.
QByteArray cliScript(bool tag)
{
    DbError error;
    auto db = openSongDatabase(library().databasePath(), error);
    ResultTable rows;
    db->query("SELECT ID, MidiFile, Codes FROM [All Songs]", {}, rows);
    QByteArray script = "SELECT ID FROM [All Songs];\n";
    QByteArray updates;
    for (qsizetype start = 0; start < rows.rowCount(); start += PageSize) {
        QByteArrayList ids;
        for (qsizetype r = start; r < std::min(rows.rowCount(), start + PageSize); ++r) {
            ids << rows.text(r, 0).toUtf8();
            const QFile file(rows.text(r, 1));
            if (rows.text(r, 2) == "K" && file.size() > 0)
                updates += "UPDATE [All Songs] SET Codes = 'K' || ifnull(Codes, '') WHERE ID = " +
                           ids.last() + ";\n";
        }
        script += "SELECT ID, MidiFile, Name, Author, Codes FROM [All Songs] WHERE ID IN (" +
                  ids.join(',') + ");\n";
    }
    if (tag)
        script += "BEGIN;\n" + updates + "COMMIT;\n";
    return script;
}

void runCli(benchmark::State &state, bool tag)
{
    timeSqliteCliScript(
        state, [] { return untaggedCopy("cli.zdb"); }, cliScript(tag));
}

void CliRead(benchmark::State &state)
{
    runCli(state, false);
}

void CliTag(benchmark::State &state)
{
    runCli(state, true);
}

} // namespace

BENCHMARK(ReaderLoop)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(CliRead)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ReportAggregatesOnly();
BENCHMARK(CliTag)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ReportAggregatesOnly();
BENCHMARK(CountOnly)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(TagLyrics)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
    // The library is generated and damaged before any timing; a first read warms the cache.
    return runWidgetBenchmarks(argc, argv, [] {
        damageFiles();
        for (const QString &path : library().files())
            ReadMidiFileInfo(path, true, true);
    });
}
