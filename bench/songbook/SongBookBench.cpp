// The song book of a generated long song (400 syllables, 150 chords) on the A4 preview image,
// and a book of ten pages printed to PDF. Each is set against a floor measured in the same
// run: one QPainter pass drawing the same texts, in the same fonts, at the same places.
// Goals: the preview redraw's median under 50 ms and within 3 x `floor_ms`; the print within
// 2 x `floor_ms`.
#include "mixer/songbook/PagePrimitives.h"
#include "mixer/songbook/PainterCanvas.h"
#include "mixer/songbook/SongBookEvents.h"
#include "mixer/songbook/SongBookLayout.h"
#include "platform/print/PrinterList.h"
#include "platform/ui/ZelvioLogo.h"
#include "support/WidgetBenchMain.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

const QString FontName = QStringLiteral("DejaVu Sans");

// `lines` lines of four syllables, a chord on every third syllable, an intro of chords.
SongBookEvents generatedSong(int lines)
{
    static const QStringList chords{"C", "Am7", "F", "G7", "Dm", "E7", "Bb", "A/C#"};
    SongBookEvents events;
    int chord = 0, syllable = 0;
    for (int c = 0; c < 6; ++c)
        events.AddSongBookChord(c * 400, chords[chord++ % chords.size()]);
    for (int line = 1; line <= lines; ++line) {
        for (int s = 0; s < 4; ++s, ++syllable) {
            const qint32 t = 3000 + syllable * 500;
            events.AddSongBookLyric(s == 0 ? QStringLiteral("Sing%1 ").arg(line)
                                           : QStringLiteral("a-long "),
                                    t, line, 1 + s * 7);
            if (syllable % 3 == 0 && syllable / 3 < 144)
                events.AddSongBookChord(t + 200, chords[chord++ % chords.size()]);
        }
    }
    return events;
}

// The A4 preview page at 96 dpi: the printable area of the PDF entry.
QImage previewImage()
{
    QTemporaryDir dir;
    PdfOutput pdf(dir.filePath(QStringLiteral("size.pdf")));
    pdf.open();
    const QRectF area = pdf.writer().pageLayout().paintRect(QPageLayout::Millimeter);
    pdf.cancel();
    QImage image(qRound(area.width() * 96 / 25.4), qRound(area.height() * 96 / 25.4),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    return image;
}

// What the layout drew, to draw again with a bare painter.
struct DrawnText {
    int page;
    QPointF at; // device pixels, baseline
    QString text;
    QFont font;
    QColor colour;
};

// A painter canvas that also keeps every text it draws.
class KeepingCanvas : public PainterCanvas {
public:
    KeepingCanvas(QPaintDevice &device, QPagedPaintDevice *paged)
        : PainterCanvas(device, paged, ZelvioLogo()), m_device(device)
    {
    }
    void drawText(double x, double y, const QString &text) override
    {
        PainterCanvas::drawText(x, y, text);
        QFont f(font.name);
        f.setPointSizeF(font.size);
        f.setBold(font.bold);
        f.setItalic(font.italic);
        const double perMm = m_device.logicalDpiX() / 25.4;
        kept.push_back({page, QPointF(x * perMm, y * perMm + QFontMetricsF(f, &m_device).ascent()),
                        text, f, colour});
    }
    void NewPage() override
    {
        PainterCanvas::NewPage();
        ++page;
    }
    std::vector<DrawnText> kept;
    int page = 1;

private:
    QPaintDevice &m_device;
};

void layOut(PainterCanvas &canvas, SongBookEvents &events, bool toPrinter)
{
    SongBookOptions options;
    options.OptTwoCol = true;
    PagePrimitives pages(canvas, options, toPrinter);
    pages.Title = QStringLiteral("A Generated Long Song");
    SongBookLayout(pages, events, 0, FontName).PrintChansTwo();
}

void drawFloor(QPaintDevice &device, QPagedPaintDevice *paged, const std::vector<DrawnText> &texts)
{
    QPainter painter(&device);
    painter.setRenderHint(QPainter::TextAntialiasing);
    int page = 1;
    for (const DrawnText &t : texts) {
        while (paged && t.page > page) {
            paged->newPage();
            ++page;
        }
        painter.setFont(t.font);
        painter.setPen(t.colour);
        painter.drawText(t.at, t.text);
    }
}

double medianMs(const std::function<void()> &run, int times = 15)
{
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::nth_element(ms.begin(), ms.begin() + times / 2, ms.end());
    return ms[std::size_t(times / 2)];
}

void PreviewRedraw(benchmark::State &state)
{
    SongBookEvents events = generatedSong(100);
    QImage image = previewImage();
    std::vector<DrawnText> texts;
    {
        KeepingCanvas canvas(image, nullptr);
        canvas.begin();
        layOut(canvas, events, false);
        texts = canvas.kept;
    }
    for (auto _ : state) {
        image.fill(Qt::white);
        PainterCanvas canvas(image, nullptr, ZelvioLogo());
        canvas.begin();
        layOut(canvas, events, false);
        canvas.end();
    }
    state.counters["syllables"] = 400;
    state.counters["floor_ms"] = medianMs([&] {
        image.fill(Qt::white);
        drawFloor(image, nullptr, texts);
    });
}

void PrintTenPages(benchmark::State &state)
{
    SongBookEvents events = generatedSong(870);
    QTemporaryDir dir;
    std::vector<DrawnText> texts;
    int pages = 0;
    for (auto _ : state) {
        PdfOutput pdf(dir.filePath(QStringLiteral("book.pdf")));
        pdf.open();
        KeepingCanvas canvas(pdf.writer(), &pdf.writer());
        canvas.begin();
        layOut(canvas, events, true);
        canvas.end();
        pdf.commit();
        texts = canvas.kept;
        pages = canvas.page;
    }
    state.counters["pages"] = pages;
    state.counters["floor_ms"] = medianMs(
        [&] {
            PdfOutput pdf(dir.filePath(QStringLiteral("floor.pdf")));
            pdf.open();
            drawFloor(pdf.writer(), &pdf.writer(), texts);
            pdf.commit();
        },
        5);
}

} // namespace

BENCHMARK(PreviewRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PrintTenPages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
