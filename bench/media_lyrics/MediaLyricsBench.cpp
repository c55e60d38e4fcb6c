// Reading a media song's lyrics: LoadLrcLyrics of a 5,000-line LRC file with 50,000 word tags
// against reading the file and splitting it into lines (goal: under 25 ms), and the tags of a
// 20 MB MP3 against reading its last 128 bytes (goal: under 2 ms).

#include "playback/SongState.h"
#include "playback/media/LrcLyrics.h"
#include "playback/media/Mp3Tags.h"
#include "support/FakeLyricLineBuilder.h"
#include "support/Mp3TagWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString writeOnce(const QString &name, const std::function<QByteArray()> &make)
{
    const QString path = folder().filePath(name);
    if (!QFile::exists(path)) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(make());
    }
    return path;
}

QString longLrc()
{
    return writeOnce("long.lrc", [] {
        QByteArray text;
        for (int line = 0; line < 5000; ++line) {
            const int ms = line * 3000;
            text += QStringLiteral("[%1:%2.00]")
                        .arg(ms / 60000, 2, 10, QChar('0'))
                        .arg(ms / 1000 % 60, 2, 10, QChar('0'))
                        .toLatin1();
            for (int word = 0; word < 10; ++word) {
                const int t = ms + word * 250;
                text += QStringLiteral("<%1:%2.%3>word ")
                            .arg(t / 60000, 2, 10, QChar('0'))
                            .arg(t / 1000 % 60, 2, 10, QChar('0'))
                            .arg(t / 10 % 100, 2, 10, QChar('0'))
                            .toLatin1();
            }
            text += "\r\n";
        }
        return text;
    });
}

QString bigMp3()
{
    return writeOnce("big.mp3", [] {
        Mp3TagWriter w;
        w.audio = QByteArray(20 * 1024 * 1024, char(0xFF));
        w.title = "Big";
        w.fields = {Mp3TagWriter::field("IND", "11"),
                    Mp3TagWriter::field("LYR", QByteArray(50000, 'a'))};
        return w.bytes();
    });
}

// Rows as wide as a full-HD lyrics window holds at the lyrics' size, about 64 characters at
// the stand-in's 10 units a character (its own width of 100,000 would make one row of a
// whole verse).
class WindowWideRows : public FakeLyricLineBuilder {
public:
    int lyricPictureWidth() const override { return 640; }
};

void BM_LoadLrcLyrics(benchmark::State &state)
{
    const QString path = longLrc();
    SongState song;
    WindowWideRows lines;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        LrcLyrics reader(lines, song.Table);
        benchmark::DoNotOptimize(reader.LoadLrcLyrics(f.read(LrcLyrics::MaxFileBytes), {}));
    }
    state.counters["records"] = song.Table.MsgCount;
}
BENCHMARK(BM_LoadLrcLyrics)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReadAndSplitLrcFloor(benchmark::State &state)
{
    const QString path = longLrc();
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(f.readAll());
        benchmark::DoNotOptimize(text.split(QStringLiteral("\r\n")).size());
    }
}
BENCHMARK(BM_ReadAndSplitLrcFloor)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReadMp3Tags(benchmark::State &state)
{
    const QString path = bigMp3();
    for (auto _ : state)
        benchmark::DoNotOptimize(Mp3Tags::read(path).tagPosition());
}
BENCHMARK(BM_ReadMp3Tags)->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_ReadLast128BytesFloor(benchmark::State &state)
{
    const QString path = bigMp3();
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        f.seek(f.size() - 128);
        benchmark::DoNotOptimize(f.read(128).size());
    }
}
BENCHMARK(BM_ReadLast128BytesFloor)->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
