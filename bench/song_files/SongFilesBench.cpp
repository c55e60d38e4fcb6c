// Song-file maintenance on the generated database of 100,000 songs:
// - adding 20,000 selected files (AddFiles) against the sqlite3 tool inserting the same rows in
//   one transaction (CliInsert); goal under 1 s;
// - compacting after 10,000 rows were deleted (Compact) against the sqlite3 tool's VACUUM INTO
//   of the same file (CliVacuum); goal at most 1.5 x;
// - painting a selected list of 10,000 songs to a PDF file (PaintList); goal under 3 s.
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "library/DatabaseFile.h"
#include "library/SelectedSongsReport.h"
#include "library/SongFileOps.h"
#include "platform/db/DbConnection.h"
#include "platform/ui/MessageBoxes.h"
#include "support/CliTiming.h"
#include "support/SongDatabases.h"
#include "support/WidgetBenchMain.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// There are 100,000 songs in the base database, 20,000 files to add, 10,000 rows to delete and
// 10,000 songs in the printed list.
constexpr int SongCount = 100000;
constexpr int AddedFiles = 20000;
constexpr int DeletedRows = 10000;
constexpr int ListedSongs = 10000;

GeneratedSongDatabase &songs()
{
    // The database is static, so it is generated once and copied for each run. The original is
    // never written.
    static GeneratedSongDatabase database(SongCount);
    return database;
}

QTemporaryDir &work()
{
    // One static directory holds every copy, the added files and the PDF for the whole process.
    static QTemporaryDir dir;
    return dir;
}

// A fresh copy of the generated database.
QString copyOfSongs(const QString &name)
{
    const QString path = work().path() + "/" + name;
    // QFile::copy does not overwrite an existing file, so the previous copy is removed first.
    QFile::remove(path);
    QFile::copy(songs().path(), path);
    // The copy is made owner-writable whatever permissions it carried from the source.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// A copy with 10,000 songs deleted.
QString shrunkCopy(const QString &name)
{
    const QString path = copyOfSongs(name);
    DbError error;
    auto db = openSongDatabase(path, error);
    // When IDs run from 1 to 100,000, every tenth one goes: 10, 20 and so on, which is 10,000
    // rows.
    db->exec(QStringLiteral("DELETE FROM [All Songs] WHERE ID % 10 = 0"));
    return path;
}

QString songFolder()
{
    // The folder names match the Category and Author values that CliInsert writes.
    return work().path() + QStringLiteral("/Pop Dance/the blue band/");
}

// The 20,000 selected files, made once (empty: adding reads no file).
const QStringList &addedPaths()
{
    // The list is built on the first call only. main calls this before any benchmark, so making
    // the 20,000 files is never timed.
    static const QStringList paths = [] {
        QDir().mkpath(songFolder());
        QStringList out;
        for (int i = 0; i < AddedFiles; ++i) {
            out << songFolder() + QStringLiteral("added song %1.kar").arg(i);
            // Opening for writing creates an empty file. The temporary QFile closes it at once.
            QFile(out.last()).open(QIODevice::WriteOnly);
        }
        return out;
    }();
    return paths;
}

// Counts the boxes that should not come.
class CountingBoxes : public MessageBoxes {
public:
    // The boxes are registered on construction and unregistered on destruction, so boxes shown
    // during AddFiles come here.
    CountingBoxes() { setInstance(this); }
    ~CountingBoxes() override { setInstance(nullptr); }
    using MessageBoxes::show;
    // Each box is counted and answered OK, so no dialog can block the run. The `boxes` counter
    // should stay 0.
    Answer show(const Box &) override
    {
        ++count;
        return AnswerOk;
    }
    int count = 0;
};

void AddFiles(benchmark::State &state)
{
    const QStringList &paths = addedPaths();
    CountingBoxes boxes;
    for (auto _ : state) {
        // A fresh copy is made each iteration, untimed, so every add starts from the same 100,000
        // songs.
        state.PauseTiming();
        DbError error;
        auto db = openSongDatabase(copyOfSongs("add.zdb"), error);
        AddedSongFiles result;
        state.ResumeTiming();
        // Only this call is timed.
        addSongFiles(*db, paths, songFolder(), result);
        state.counters["added"] = result.added;
    }
    state.counters["boxes"] = boxes.count;
}

void CliInsert(benchmark::State &state)
{
    // All 20,000 inserts go in one transaction, with the same author, category, name and paths
    // that addSongFiles receives.
    QByteArray script = "BEGIN;\n";
    for (const QString &path : addedPaths())
        script += "INSERT INTO [All Songs] (Transpose, Author, Category, Codes, Name, MidiFile) "
                  "VALUES (0, 'The Blue Band', 'Pop Dance', NULL, 'added song', '" +
                  path.toUtf8() + "');\n";
    script += "COMMIT;\n";
    // The lambda makes a fresh copy for the tool. The manual time that CliInsert reports is
    // whatever this helper sets.
    timeSqliteCliScript(
        state, [] { return copyOfSongs("cli-add.zdb"); }, script);
}

void Compact(benchmark::State &state)
{
    DatabaseFile file;
    for (auto _ : state) {
        state.PauseTiming();
        // The copy and the deletion happen untimed, so only the compaction is measured.
        const QString path = shrunkCopy("compact.zdb");
        state.ResumeTiming();
        if (DbError e = file.compact(path)) {
            state.SkipWithError(e.description.toUtf8().constData());
            return;
        }
    }
}

void CliVacuum(benchmark::State &state)
{
    const QString target = work().path() + "/cli-vacuum-copy.zdb";
    timeSqliteCliScript(
        state,
        [&target] {
            // VACUUM INTO fails when the target file exists and is not empty, so the target is
            // removed before each run.
            QFile::remove(target);
            return shrunkCopy("cli-vacuum.zdb");
        },
        "VACUUM INTO '" + target.toUtf8() + "';\n");
}

void PaintList(benchmark::State &state)
{
    DbError error;
    auto db = openSongDatabase(songs().path(), error);
    ResultTable rows;
    // The first 10,000 rows of the table are read once, outside the timing.
    db->query(QStringLiteral("SELECT * FROM [All Songs] LIMIT %1").arg(ListedSongs), {}, rows);
    // The report is built once, so only paint is timed.
    const SelectedSongsReport report(QStringLiteral("bench.zdb"), rows);
    for (auto _ : state) {
        // A new printer each iteration writes the same PDF file again.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(work().path() + "/list.pdf");
        report.paint(printer);
    }
    state.counters["songs"] = double(report.songCount());
}

} // namespace

// The peers run with manual time, and each is registered just before the benchmark it is set
// against.
BENCHMARK(CliInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();
BENCHMARK(AddFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(CliVacuum)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();
BENCHMARK(Compact)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(PaintList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] {
        InitFileTypes();
        InitLanguages();
        useLanguageCatalogue(0);
        // Calling these here builds the database and the 20,000 files outside any benchmark's
        // loop.
        songs();
        addedPaths();
    });
}
