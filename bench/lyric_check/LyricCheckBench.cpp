// How fast the import dialog's lyric check runs: ReadMidiFileInfo over 1,000 generated KAR
// files of about 50 KB, against the bare engine open and close of the same files and against
// the bare parse (each file read in place and parsed, no engine). Goal: the check at most 1.2x
// the bare parse.

#include "core/LyricCounts.h"
#include "platform/midifile/MidiFileApi.h"
#include "platform/midifile/SmfReader.h"
#include "playback/MidiFileHeaderReader.h"
#include "support/SmfWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int FileCount = 1000;

// A karaoke song of about 50 KB: a conductor track, a lyrics track with title lines and
// syllables, and eight instrument tracks of notes.
QByteArray karaokeSong(int seed)
{
    SmfWriter writer(1, 480);
    writer.addTrack().tempo(0, 500000).timeSignature(0, 4, 4);
    SmfTrack &words = writer.addTrack();
    words.text(0, "@KMIDI KARAOKE FILE").text(0, "@TSong " + QByteArray::number(seed));
    for (int i = 0; i < 600; ++i)
        words.text(120, (i % 8 == 0 ? "/la" : "la") + QByteArray::number(i % 10));
    for (int channel = 0; channel < 8; ++channel) {
        SmfTrack &track = writer.addTrack();
        track.programChange(0, channel, channel * 8);
        for (int n = 0; n < 700; ++n) {
            const int key = 48 + (n * 7 + seed + channel) % 36;
            track.noteOn(n == 0 ? 0 : 60, channel, key, 90).noteOff(60, channel, key);
        }
    }
    return writer.toBytes();
}

struct Songs {
    QTemporaryDir dir;
    std::vector<QString> paths;
    std::vector<std::string> utf8Paths;
    qint64 bytes = 0;

    Songs()
    {
        for (int i = 0; i < FileCount; ++i) {
            const QString path = dir.filePath(QString("song%1.kar").arg(i, 4, 10, QChar(u'0')));
            const QByteArray song = karaokeSong(i);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(song) != song.size())
                qFatal("cannot write %s", qPrintable(path));
            bytes += song.size();
            paths.push_back(path);
            utf8Paths.push_back(path.toStdString());
        }
    }
};

Songs &songs()
{
    static Songs s;
    return s;
}

void BM_ReadMidiFileInfo(benchmark::State &state)
{
    setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
    int withLyrics = 0;
    for (auto _ : state) {
        for (const QString &path : songs().paths)
            withLyrics += ReadMidiFileInfo(path, true, true).HasLyrics != 0;
    }
    if (withLyrics != FileCount * state.iterations())
        state.SkipWithError("a song was not counted");
    state.SetItemsProcessed(state.iterations() * FileCount);
}

void BM_BareOpenAndClose(benchmark::State &state)
{
    for (auto _ : state) {
        for (const std::string &path : songs().utf8Paths) {
            MidiFileHeader header;
            benchmark::DoNotOptimize(mMidiFileOpen(path.c_str(), &header));
            mMidiFileClose();
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}

void BM_BareParse(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &path : songs().paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                state.SkipWithError("a song cannot be read");
                return;
            }
            const QByteArray bytes = file.readAll();
            const SmfSong song =
                SmfReader::read(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size());
            benchmark::DoNotOptimize(song.messages.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}

// One iteration goes through all 1,000 files; repeated so the figure is the best of ten.
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);
BENCHMARK(BM_BareOpenAndClose)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);
BENCHMARK(BM_ReadMidiFileInfo)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);

// Keeps each benchmark's best time for the 1,000 files so the check's overhead can be printed;
// the best of several runs is the least disturbed by other work on the machine.
class OverheadReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string &name = run.run_name.function_name;
            const double ms = run.GetAdjustedRealTime();
            if (!m_milliseconds.count(name) || ms < m_milliseconds[name])
                m_milliseconds[name] = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double bare = m_milliseconds["BM_BareOpenAndClose"];
        const double check = m_milliseconds["BM_ReadMidiFileInfo"];
        const double parse = m_milliseconds["BM_BareParse"];
        if (bare > 0 && check > 0)
            std::printf("lyric check: %.0f files/s, %+.1f%% time against bare open and close\n",
                        FileCount / (check / 1000.0), (check / bare - 1.0) * 100.0);
        if (parse > 0 && check > 0)
            std::printf("lyric check %.1f ms, bare parse %.1f ms: %.2fx (goal at most 1.2x)\n",
                        check, parse, check / parse);
    }

private:
    std::map<std::string, double> m_milliseconds;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Repetitions of the two benchmarks alternate, so other work on the machine weighs on
    // both alike; a flag on the command line can still turn it off.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int argCount = int(args.size());
    benchmark::Initialize(&argCount, args.data());
    std::printf("%d songs of %lld bytes on average\n", FileCount,
                songs().bytes / FileCount); // generated before any timing
    OverheadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
