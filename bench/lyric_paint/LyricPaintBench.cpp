// How fast the lyric rows paint on a full-HD lyrics window: one syllable turning sung at
// 88 pt on a 1920-px-wide row, the same on a row of 10,000 letters, and a whole refresh of 4
// rows over a stretched 1920x1080 background picture against the same refresh over the plain
// background colour; and a live camera frame of 640x480 put behind three rows as the
// stretched background, against a plain QPainter::drawImage of the frame scaled to 1920x1080.

#include "core/Settings.h"
#include "lyrics/FakeKaraokeWindow.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/LyricPicture.h"
#include "recording/LiveBackground.h"
#include "support/WidgetBenchMain.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int WidthPx = 1920;
constexpr int FontPoints = 88;
const QStringList RowTexts = {"Sing a long song of the night", "Under the silver moonlight",
                              "Every voice is calling home", "Nobody sings alone"};

// A renderer on a 1920-px-wide window with 4 rows at 88 pt; `picture` is the stretched
// background file, or empty for the plain colour.
struct PaintedRows {
    explicit PaintedRows(const QString &picture = QString()) : window(WidthPx * 15 + 120)
    {
        settings.display.KaraokeForeColor = 0x800000;
        settings.display.KaraokePlayColor = 0xFF00FF;
        settings.display.KaraokeBackColor = 0xE0FFFF;
        settings.display.KaraokeCenteredH = true;
        settings.display.KaraokeStretched = true;
        settings.display.KaraokeRows = 4;
        settings.display.KaraokeFont = "DejaVu Sans";
        settings.display.KaraokeFontSize = FontPoints;
        settings.display.KaraokeBackPicture = picture;
        for (LyricPicture *pic : {&window.lyr, &window.sysex, &window.work}) {
            pic->setFontSize(FontPoints);
            pic->setBackColor(settings.display.KaraokeBackColor);
            pic->setForeColor(settings.display.KaraokeForeColor);
        }
        renderer.setKaraokeForm(&window);
        renderer.SetupLyricFonts();
        window.lyr.setHeight(renderer.rows.LyricRowHeight * 4 + 60);
        renderer.LoadBackground(QString());
        renderer.ClearLyrics();
        for (int row = 1; row <= 4; ++row)
            renderer.SetLyricRow(row, RowTexts[row - 1]);
        if (!shows(settings.display.KaraokeForeColor))
            qFatal("the rows were not painted");
    }

    bool shows(long bgr) const
    {
        const QImage &image = window.lyr.image();
        const QRgb wanted = qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int(bgr >> 16));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) | 0xFF000000u) == wanted)
                    return true;
        return false;
    }

    Settings settings;
    FakeKaraokeWindow window;
    LyricRenderer renderer{settings.display};
};

QString backgroundFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(1920, 1080, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        const QString file = dir.filePath("back.png");
        if (!image.save(file))
            qFatal("cannot write the background picture");
        return file;
    }();
    return path;
}

// One syllable more of row 1 turns sung per iteration, starting again at the row's end.
void BM_PaintLyricSung(benchmark::State &state)
{
    PaintedRows rows;
    const QString &text = RowTexts[0];
    int end = 1;
    for (auto _ : state) {
        end = end >= text.size() ? 1 : end + 1;
        rows.renderer.PaintLyricSung(1, 1, end);
    }
}

void refresh(benchmark::State &state, const QString &picture)
{
    PaintedRows rows(picture);
    rows.renderer.PaintLyricSung(2, 1, 10);
    for (auto _ : state)
        rows.renderer.RefreshLyrics();
}

void BM_RefreshLyricsPlainColour(benchmark::State &state)
{
    refresh(state, QString());
}

void BM_RefreshLyricsStretchedPicture(benchmark::State &state)
{
    refresh(state, backgroundFile());
}

QImage cameraFrame()
{
    QImage frame(640, 480, QImage::Format_RGB32);
    QPainter p(&frame);
    for (int bar = 0; bar < 8; ++bar)
        p.fillRect(bar * 80, 0, 80, 480, QColor::fromHsv(bar * 45, 200, 230));
    return frame;
}

// A row of 10,000 letters without a blank, squeezed into the 1920-px row, one syllable more
// of it sung per iteration: what an untimed line of a lyric file asks of each paint.
void BM_PaintTenThousandLetterRow(benchmark::State &state)
{
    PaintedRows rows;
    const QString text(10000, QLatin1Char('x'));
    rows.renderer.SetLyricRow(1, text);
    int end = 1;
    for (auto _ : state) {
        end = end >= text.size() ? 1 : end + 97;
        rows.renderer.PaintLyricSung(1, 1, end);
    }
}

// One frame drawn into picWork, handed to the stretched background and three rows repainted
// over it, as the live karaoke background does for each frame it shows.
void BM_LiveFrameBehindThreeRows(benchmark::State &state)
{
    PaintedRows rows(backgroundFile());
    rows.settings.display.KaraokeRows = 3;
    rows.settings.display.KaraokeBackPicture = QStringLiteral("FrameCap");
    rows.renderer.CaptureBackground = true;
    LyricPicture picWork;
    LiveBackground live(picWork, rows.renderer, rows.settings.display);
    live.screenSize = [] { return QSize(1920, 1080); };
    const QImage frame = cameraFrame();
    for (auto _ : state)
        live.draw(frame, LiveBackground::PlainFormatSize);
}

// The yardstick: the frame scaled to 1920x1080 by one drawImage.
void BM_DrawFrameScaledToFullHd(benchmark::State &state)
{
    const QImage frame = cameraFrame();
    QImage target(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawImage(target.rect(), frame);
    }
}

} // namespace

BENCHMARK(BM_LiveFrameBehindThreeRows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawFrameScaledToFullHd)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintLyricSung)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintTenThousandLetterRow)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RefreshLyricsPlainColour)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RefreshLyricsStretchedPicture)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
