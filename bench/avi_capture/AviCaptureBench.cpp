// 600 generated 640x480 frames and 40 s of 22,050 Hz 16-bit stereo PCM through the AVI
// encoder, and in the same run its peer: gst-launch-1.0 encoding 600 test frames of the same
// size to an MJPEG AVI, process start included. Goals: at least 60 frames per second, and at
// most 1.5 x the peer's time.
#include "platform/media/AviFileEncoder.h"

#include <QCoreApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Frames = 600;
constexpr int Width = 640;
constexpr int Height = 480;
constexpr int SoundRate = 22050;
constexpr int SoundSeconds = 40;

// A few distinct pictures, made once: moving bars, like a camera's changing picture.
const std::vector<QImage> &pictures()
{
    static const std::vector<QImage> images = [] {
        std::vector<QImage> out;
        for (int i = 0; i < 15; ++i) {
            QImage image(Width, Height, QImage::Format_RGB32);
            QPainter painter(&image);
            for (int bar = 0; bar < 8; ++bar)
                painter.fillRect((bar * Width / 8 + i * 8) % Width, 0, Width / 8, Height,
                                 QColor::fromHsv(bar * 45, 200, 230));
            out.push_back(image);
        }
        return out;
    }();
    return images;
}

void AviFileEncoderFrames(benchmark::State &state)
{
    QTemporaryDir dir;
    // One frame's worth of sound after each frame: 40 s spread over the 600 frames.
    const int soundPerFrame = SoundRate * SoundSeconds / Frames;
    const QByteArray sound(soundPerFrame * 4, '\x10');
    for (auto _ : state) {
        AviFileEncoder encoder;
        AviFileEncoder::Settings settings;
        settings.path = dir.filePath("bench.avi");
        settings.width = Width;
        settings.height = Height;
        settings.withSound = true;
        settings.sound = {SoundRate, 16, 2};
        if (!encoder.open(settings)) {
            state.SkipWithError(encoder.error().toUtf8().constData());
            return;
        }
        for (int i = 0; i < Frames; ++i) {
            encoder.addFrame(pictures()[i % pictures().size()]);
            encoder.addSound(sound.constData(), soundPerFrame);
        }
        if (!encoder.finish())
            state.SkipWithError(encoder.error().toUtf8().constData());
    }
    state.counters["frames_per_second"] = benchmark::Counter(
        double(Frames) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void GstLaunchPeer(benchmark::State &state)
{
    const QString launch = QStandardPaths::findExecutable("gst-launch-1.0");
    if (launch.isEmpty()) {
        state.SkipWithError("no gst-launch-1.0");
        return;
    }
    QTemporaryDir dir;
    const QString pipeline =
        QStringLiteral("videotestsrc num-buffers=%1 ! video/x-raw,width=%2,height=%3 ! jpegenc "
                       "! avimux ! filesink location=%4")
            .arg(Frames)
            .arg(Width)
            .arg(Height)
            .arg(dir.filePath("peer.avi"));
    for (auto _ : state) {
        QProcess p;
        p.start(launch, QProcess::splitCommand(pipeline) << "-q");
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            state.SkipWithError("gst-launch-1.0 failed");
    }
    state.counters["frames_per_second"] = benchmark::Counter(
        double(Frames) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(GstLaunchPeer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(AviFileEncoderFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
