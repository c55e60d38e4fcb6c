// The import over a generated tree of 20,000 small MIDI files in 200 folders (one in ten with
// 400 lyric events), written into a temporary folder: the plain walk of the tree and the
// sqlite3 tool inserting the same rows in one transaction (the floors), then the sub-folder
// listing plus the import into an empty database, without and with the lyric check.
// Goal: the 20,000 files under 10 s without the lyric check.
#include "core/LyricCounts.h"
#include "dbtools/ImportRun.h"
#include "dbtools/ImportScan.h"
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

namespace {

constexpr int FolderCount = 200;
constexpr int FilesPerFolder = 100;

// A header and one empty track: the smallest file the reader takes.
const QByteArray TinyMidi =
    QByteArray::fromHex("4d546864000000060000000100604d54726b0000000400ff2f00");

class BenchTree {
public:
    BenchTree()
    {
        for (int f = 0; f < FolderCount; ++f) {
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

        CheckListModel folders, files;
        AllSongsTable lookup(*db);
        ImportScan scan(folders, files, [&](const QString &p) {
            AllSongsTable::Found found;
            return !lookup.seek(p, found) && found.match;
        });
        scan.StartFolder = tree().root();
        scan.Pattern = FilePattern(QStringLiteral("*.MID;*.MIDI;*.KAR"));
        scan.SubFolders = true;
        scan.list();
        ImportRun run(*db, scan, files, ReadMidiFileInfo);
        run.LyricCheck = lyricCheck;
        run.run();
        state.counters["imported"] = run.imported;
        state.counters["karaoke"] = run.karaoke;
    }
}

} // namespace

BENCHMARK(PlainWalk)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CliInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(ListAndImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the data folder is found beside the program
    setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
