// Extraction of a generated archive of 5,000 song files of 20 KB in 50 folders (deflated)
// into an empty folder, and in the same run `unzip -q` of the same archive into another
// empty folder, process start included. Goal: at most 1.5 x the unzip time.
#include "platform/shell/ZipExtractor.h"
#include "support/ZipWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int FolderCount = 50;
constexpr int FilesPerFolder = 100;
constexpr int FileBytes = 20 * 1024;

// The archive, written once for every run.
class BenchArchive {
public:
    BenchArchive()
    {
        QRandomGenerator random(25);
        ZipWriter zip;
        for (int f = 0; f < FolderCount; ++f) {
            for (int i = 0; i < FilesPerFolder; ++i) {
                // Half random bytes, half a repeated pattern: compresses like a song file.
                QByteArray data(FileBytes, Qt::Uninitialized);
                for (int b = 0; b < FileBytes / 2; ++b)
                    data[b] = char(random.bounded(256));
                for (int b = FileBytes / 2; b < FileBytes; ++b)
                    data[b] = char("karaoke "[b % 8]);
                zip.add(
                    {QStringLiteral("Artist %1/Song %2.kar").arg(f).arg(i).toUtf8(), data, true});
            }
        }
        path = m_dir.filePath("pack.zip");
        zip.write(path);
    }
    QString path;

private:
    QTemporaryDir m_dir;
};

const BenchArchive &archive()
{
    static const BenchArchive a;
    return a;
}

void BuiltInExtractor(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target;
        state.ResumeTiming();
        const auto result = ZipExtractor().extract(archive().path, target.path());
        if (result.extracted != FolderCount * FilesPerFolder)
            state.SkipWithError("not every file was extracted");
        state.PauseTiming();
        target.remove();
        state.ResumeTiming();
    }
}

void UnzipTool(benchmark::State &state)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty()) {
        state.SkipWithError("no unzip");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target;
        state.ResumeTiming();
        QProcess p;
        p.start(unzip, {"-q", archive().path, "-d", target.path()});
        p.waitForFinished(-1);
        state.PauseTiming();
        target.remove();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(UnzipTool)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BuiltInExtractor)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
