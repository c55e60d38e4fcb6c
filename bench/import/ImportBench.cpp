// The import over a generated tree of 20,000 small MIDI files in 200 folders (one in ten with
// 400 lyric events), written into a temporary folder: the plain walk of the tree, the bare
// parse of every file and the sqlite3 tool inserting the same rows in one transaction (the
// floors), then the sub-folder listing plus the import into an empty database, without and
// with the lyric check. Goals: without the check at most 1.0x walk + insert, with it at most
// 1.5x walk + parse + insert. Last, the listing alone of a tree of 100,000 files, past the
// window's cap of 32,000.
#include "core/LyricCounts.h"
#include "dbtools/ImportRun.h"
#include "dbtools/ImportScan.h"
#include "platform/midifile/SmfReader.h"
#include "platform/ui/MessageBoxes.h"
#include "playback/MidiFileHeaderReader.h"
#include "support/SmfWriter.h"
#include "support/SongDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int FolderCount = 200;
constexpr int FilesPerFolder = 100;

// A header and one empty track: the smallest file the reader takes.
const QByteArray TinyMidi =
    QByteArray::fromHex("4d546864000000060000000100604d54726b0000000400ff2f00");

class BenchTree {
public:
    explicit BenchTree(int folderCount = FolderCount)
    {
        for (int f = 0; f < folderCount; ++f) {
            const QString folder =
                QStringLiteral("%1/Cat %2/Author %3").arg(m_dir.path()).arg(f % 10).arg(f);
            QDir().mkpath(folder);
            for (int i = 0; i < FilesPerFolder; ++i) {
                const QString path = QStringLiteral("%1/Song %2.mid").arg(folder).arg(i);
                m_paths << path;
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write(i % 10 == 0 ? karaoke() : TinyMidi);
            }
        }
    }
    QString root() const { return m_dir.path() + "/"; }
    const QStringList &paths() const { return m_paths; }

    static const QByteArray &karaoke()
    {
        static const QByteArray bytes = [] {
            SmfWriter writer(1, 480);
            SmfTrack &t = writer.addTrack();
            for (int i = 0; i < 400; ++i)
                t.lyric(60, "la ");
            t.endOfTrack();
            return writer.toBytes();
        }();
        return bytes;
    }

private:
    QTemporaryDir m_dir;
    QStringList m_paths;
};

BenchTree &tree()
{
    static BenchTree t;
    return t;
}

// 100,000 files for the listing alone.
BenchTree &largeTree()
{
    static BenchTree t(1000);
    return t;
}

// Any message box (the list's cap) is answered at once: no window without a QApplication.
class NoBoxes : public MessageBoxes {
public:
    using MessageBoxes::show;
    Answer show(const Box &) override { return AnswerOk; }
};

void PlainWalk(benchmark::State &state)
{
    for (auto _ : state) {
        int files = 0;
        QDirIterator it(tree().root(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++files;
        }
        state.counters["files"] = files;
    }
}

void BareParse(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &path : tree().paths()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            benchmark::DoNotOptimize(
                SmfReader::read(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size())
                    .messages.size());
        }
    }
}

QString emptyDatabase(const QTemporaryDir &dir)
{
    const QString path = dir.path() + "/bench.zdb";
    copyEmptyDatabase(path);
    return path;
}

// The sqlite3 tool inserting the same rows in one transaction, process start included.
void CliInsert(benchmark::State &state)
{
    QByteArray script = "BEGIN;\n";
    for (const QString &p : tree().paths())
        script += "INSERT INTO [All Songs] (Transpose, Author, Category, Name, MidiFile) "
                  "VALUES (0, 'Author', 'Cat', 'Song', '" +
                  QString(p).replace("'", "''").toUtf8() + "');\n";
    script += "COMMIT;\n";
    for (auto _ : state) {
        QTemporaryDir dir;
        const double ms = sqliteCliScriptMilliseconds(emptyDatabase(dir), script);
        if (ms < 0) {
            state.SkipWithError("no sqlite3 tool");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}

// The import dialog's listing of the song files below `root`, the stored ones looked up in
// `db` a folder at a time.
struct SongListing {
    SongListing(DbConnection &db, const QString &root) : lookup(db)
    {
        scan.StartFolder = root;
        scan.Pattern = FilePattern(QStringLiteral("*.MID;*.MIDI;*.KAR"));
        scan.SubFolders = true;
    }
    CheckListModel folders, files;
    AllSongsTable lookup;
    ImportScan scan{folders, files, [this](const QStringList &paths) {
                        QSet<QString> stored;
                        lookup.storedAmong(paths, stored);
                        return stored;
                    }};
};

void ListAndImport(benchmark::State &state)
{
    const bool lyricCheck = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dbDir;
        const QString path = emptyDatabase(dbDir);
        DbError error;
        auto db = openSongDatabase(path, error);
        if (!db) {
            state.SkipWithError(qPrintable(error.description));
            return;
        }
        state.ResumeTiming();

        SongListing listing(*db, tree().root());
        listing.scan.list();
        ImportRun run(*db, listing.scan, listing.files, ReadMidiFileInfo);
        run.LyricCheck = lyricCheck;
        run.run();
        state.counters["imported"] = run.imported;
        state.counters["karaoke"] = run.karaoke;
    }
}

void ListLarge(benchmark::State &state)
{
    largeTree(); // written untimed, before the first run
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dbDir;
        DbError error;
        auto db = openSongDatabase(emptyDatabase(dbDir), error);
        if (!db) {
            state.SkipWithError(qPrintable(error.description));
            return;
        }
        state.ResumeTiming();
        SongListing listing(*db, largeTree().root());
        listing.scan.maxFiles = int(largeTree().paths().size());
        listing.scan.list();
        state.counters["listed"] = listing.files.count();
    }
}

// Prints each goal's ratio: the import against the sum of its floors.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_ms[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double walk = find("PlainWalk"), parse = find("BareParse"),
                     insert = find("CliInsert");
        const double plain = find("ListAndImport/0"), check = find("ListAndImport/1");
        if (walk > 0 && insert > 0 && plain > 0)
            std::printf("import without the lyric check %.0f ms, walk + insert %.0f ms: %.2fx "
                        "(goal at most 1.0x)\n",
                        plain, walk + insert, plain / (walk + insert));
        if (walk > 0 && parse > 0 && insert > 0 && check > 0)
            std::printf("import with the lyric check %.0f ms, walk + parse + insert %.0f ms: %.2fx "
                        "(goal at most 1.5x)\n",
                        check, walk + parse + insert, check / (walk + parse + insert));
    }

private:
    double find(const std::string &prefix) const
    {
        for (const auto &[name, ms] : m_ms)
            if (name.rfind(prefix, 0) == 0)
                return ms;
        return 0;
    }
    std::map<std::string, double> m_ms;
};

} // namespace

BENCHMARK(PlainWalk)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BareParse)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CliInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(ListAndImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ListLarge)->Unit(benchmark::kMillisecond)->Iterations(1);
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the data folder is found beside the program
    NoBoxes boxes;
    MessageBoxes::setInstance(&boxes);
    setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
    benchmark::Initialize(&argc, argv);
    tree(); // written before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    MessageBoxes::setInstance(nullptr);
    return 0;
}
