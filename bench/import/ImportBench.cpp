// The import over a generated tree of 20,000 small MIDI files in 200 folders, written into a
// temporary folder: the plain walk of the tree (the floor), then the sub-folder listing plus
// the import into an empty database. Goal: the 20,000 files under 10 s.
#include "dbtools/ImportRun.h"
#include "dbtools/ImportScan.h"
#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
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
                QFile file(QStringLiteral("%1/Song %2.mid").arg(folder).arg(i));
                file.open(QIODevice::WriteOnly);
                file.write(TinyMidi);
            }
        }
    }
    QString root() const { return m_dir.path() + "/"; }

private:
    QTemporaryDir m_dir;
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

void ListAndImport(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dbDir;
        const QString path = dbDir.path() + "/bench.zdb";
        QFile::copy(AppFolder::dataFolder() + "seed/Database.new", path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        DbError error;
        auto db = openSongDatabase(path, error);
        if (!db) {
            state.SkipWithError(qPrintable(error.description));
            return;
        }
        state.ResumeTiming();

        CheckListModel folders, files;
        SongTable lookup(*db);
        ImportScan scan(folders, files, [&](const QString &p) {
            SongTable::Found found;
            return !lookup.seek(p, found) && found.match;
        });
        scan.StartFolder = tree().root();
        scan.Pattern = FilePattern(QStringLiteral("*.MID;*.MIDI;*.KAR"));
        scan.SubFolders = true;
        scan.list();
        ImportRun run(*db, scan, files, nullptr);
        run.run();
        state.counters["imported"] = run.imported;
    }
}

} // namespace

BENCHMARK(PlainWalk)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ListAndImport)->Unit(benchmark::kMillisecond)->Iterations(1);
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the data folder is found beside the program
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
