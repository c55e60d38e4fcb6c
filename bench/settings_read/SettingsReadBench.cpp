// How long start-up's whole settings read takes on a large settings file: 5 MB in 300,000
// sections, the program's own keys at the end, beside reading the file and splitting it into
// lines. Goal: under 50 ms.

#include "core/Settings.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString largeSettingsFile(const QTemporaryDir &dir)
{
    QByteArray bytes;
    bytes.reserve(5'200'000);
    for (int i = 0; bytes.size() < 5'000'000 || i < 300'000; ++i)
        bytes += "[S" + QByteArray::number(i) + "]\r\nK=v\r\n";
    bytes += "[SETUP]\r\nLanguage=0\r\n[OPTIONS]\r\nKaraokeRows=3\r\n[DATABASE]\r\nDBorFiles=0\r\n";
    const QString path = dir.filePath("ZELVIO.INI");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

void BM_StartUpSettingsRead(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = largeSettingsFile(dir);
    time_t stamp = 1'000'000'000;
    for (auto _ : state) {
        // A new file stamp each round: the file is parsed as at a real start.
        const timespec times[2] = {{0, UTIME_OMIT}, {++stamp, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        Settings settings;
        const IniFile ini(path);
        settings.readAll(ini);
        benchmark::DoNotOptimize(settings);
    }
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_StartUpSettingsRead)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadAndSplitSettingsFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = largeSettingsFile(dir);
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        qsizetype lines = 0;
        for (qsizetype at = 0; (at = bytes.indexOf('\n', at) + 1) > 0;)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadAndSplitSettingsFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
