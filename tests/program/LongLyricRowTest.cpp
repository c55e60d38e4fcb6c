// A lyric row far wider than the lyrics window, from a song opened from the desktop: the start
// enlarges the lyrics to large text, and the row is squeezed into its band through a work
// picture of a few rows' width, however long the text.

#include "ProgramRig.h"

#include "core/neighbours/Neighbours.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/surface/KaraokeColors.h"
#include "lyrics/window/frmLyric.h"
#include "platform/ui/Twips.h"

#include <QImage>
#include <QMap>

#include <functional>

#include <gtest/gtest.h>

namespace {

frmLyric &lyricsWindow()
{
    auto *lyrics = dynamic_cast<LyricsWindowServices *>(neighbours().lyrics);
    EXPECT_TRUE(lyrics && lyrics->window());
    return *lyrics->window();
}

// The leftmost and rightmost column of the ink of `inks` on each pixel row of `image` that
// holds some: {y, {left, right}}.
QMap<int, QPair<int, int>> inkSpans(const QImage &image, const QList<long> &inks)
{
    QList<QRgb> pixels;
    for (long bgr : inks)
        pixels << (pixelFromWin(bgr) | 0xFF000000u);
    QMap<int, QPair<int, int>> spans;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!pixels.contains(image.pixel(x, y) | 0xFF000000u))
                continue;
            auto span = spans.find(y);
            if (span == spans.end())
                spans.insert(y, {x, x});
            else
                span->second = x;
        }
    return spans;
}

struct LongRow {
    const char *name;
    // Writes the song into the rig's folder and returns the path to open.
    std::function<QString(ProgramRig &)> write;
};

QString mediaSongWithLyrics(ProgramRig &rig, const QByteArray &lrc)
{
    rig.home.writeFile("songs/x.lrc", lrc);
    return rig.home.writeFile("songs/x.mp3", QByteArray(4096, '\0'));
}

const QList<LongRow> &longRows()
{
    static const QList<LongRow> rows = {
        {"an untimed line of 10,000 letters",
         [](ProgramRig &rig) {
             return mediaSongWithLyrics(rig, QByteArray(10000, 'x') + "\n[00:01.00]hello\n");
         }},
        {"a tag of 70,000 letters, cut to a line without its bracket",
         [](ProgramRig &rig) {
             return mediaSongWithLyrics(rig,
                                        "[ar:" + QByteArray(70000, 'a') + "]\n[00:01.00]hello\n");
         }},
        {"a karaoke song whose title and first syllable have 3,000 letters",
         [](ProgramRig &rig) {
             KaraokeSong song;
             song.lengthMs = 3000;
             song.title = QString(3000, 'T');
             song.syllables = {QString(3000, 'y') + "/", "la ", "la/"};
             return rig.home.writeFile("songs/long.kar", song.toBytes());
         }},
    };
    return rows;
}

} // namespace

TEST(LongLyricRow, ARowOfAnyLengthIsSqueezedIntoItsBandThroughAPictureOfAFewRows)
{
    for (const LongRow &c : longRows()) {
        SCOPED_TRACE(c.name);
        ProgramRig rig;
        rig.writeSettings();
        rig.media.lengthMs = 5000;
        rig.start({c.write(rig)});
        rig.runFor(300);

        frmLyric &lyrics = lyricsWindow();
        const DisplaySettings &display = Settings::instance().display;
        ASSERT_TRUE(display.KaraokeEnlarged) << "a one-file start enlarges the lyrics";
        const QImage &rows = lyrics.picLyr().image();
        const int rowHeight = int(lyrics.picLyr().TextHeight("A") / TwipsPerPixel);

        // The long row's text spans its band from edge to edge, in the unsung or the sung
        // colour, two pixels of border off each side.
        const auto spans = inkSpans(rows, {display.KaraokeForeColor, display.KaraokePlayColor});
        ASSERT_FALSE(spans.isEmpty()) << "the rows are painted";
        int edgeToEdge = 0;
        for (const QPair<int, int> &span : spans) {
            EXPECT_LE(span.second, rows.width() - 4);
            if (span.first < rows.width() / 20 && span.second > rows.width() * 19 / 20)
                ++edgeToEdge;
        }
        EXPECT_GT(edgeToEdge, rowHeight / 4) << "the squeezed row fills its band's width";

        const QImage &work = lyrics.picWork().image();
        EXPECT_LE(work.width(), 4 * rows.width() + 8) << "the work picture is a few rows wide";
        EXPECT_LE(work.height(), rowHeight + 8) << "and one row high";
    }
}
