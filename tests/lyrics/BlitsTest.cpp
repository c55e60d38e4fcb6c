#include "lyrics/surface/Blits.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/KaraokeColors.h"
#include "lyrics/surface/LyricPicture.h"

#include "core/Settings.h"
#include "lyrics/FakeKaraokeWindow.h"
#include "lyrics/PixelCounts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QImage filled(int w, int h, long bgr)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(pixelFromWin(bgr));
    return image;
}

TEST(KaraokeColorsTest, WindowsValuesAndPalette)
{
    EXPECT_EQ(colorFromWin(255), QColor(255, 0, 0));
    EXPECT_EQ(colorFromWin(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(winFromColor(QColor(1, 2, 3)), 0x030201);
    EXPECT_EQ(QBColor(12), 0x0000FF); // light red
    EXPECT_EQ(QBColor(14), 0x00FFFF); // light yellow
    EXPECT_EQ(QBColor(10), 0x00FF00); // light green
    EXPECT_EQ(QBColor(16), 0);
}

TEST(BlitsTest, StretchIsNearestNeighbourWithExactColours)
{
    QImage src = filled(4, 1, 0x000000);
    src.setPixel(1, 0, pixelFromWin(0x123456));
    QImage dst = filled(8, 2, 0xFFFFFF);
    stretchBlt(dst, 0, 0, 8, 2, src, 0, 0, 4, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(dst.pixel(x, y), pixelFromWin(x / 2 == 1 ? 0x123456 : 0)) << x << "," << y;
}

// Every pixel of a stretch, clipped at either side of either image, is the source pixel at
// x * sw / dw, y * sh / dh; pixels outside the source or the destination stay as they were.
TEST(BlitsTest, StretchesAndClipsLikeThePlainNearestNeighbourRule)
{
    QImage src(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, qRgb(x * 30, y * 40, 7));
    struct Case {
        int dx, dy, dw, dh, sx, sy, sw, sh;
    };
    const Case cases[] = {
        {0, 0, 20, 13, 0, 0, 7, 5},   // up both ways: rows repeat
        {0, 0, 3, 2, 0, 0, 7, 5},     // down
        {-4, -3, 20, 13, 0, 0, 7, 5}, // cut at the destination's top left
        {5, 4, 20, 13, 0, 0, 7, 5},   // cut at its bottom right
        {0, 0, 16, 12, -2, -1, 7, 5}, // the source rectangle starts outside the source
        {1, 1, 10, 9, 3, 2, 8, 6},    // and ends outside it
        {2, 0, 7, 5, 0, 0, 7, 5},     // no stretch: plain rows
    };
    for (const Case &c : cases) {
        QImage dst(12, 10, QImage::Format_RGB32);
        dst.fill(qRgb(1, 2, 3));
        const QImage before = dst;
        stretchBlt(dst, c.dx, c.dy, c.dw, c.dh, src, c.sx, c.sy, c.sw, c.sh);
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x) {
                const int u = x - c.dx, v = y - c.dy;
                QRgb wanted = before.pixel(x, y);
                if (u >= 0 && u < c.dw && v >= 0 && v < c.dh) {
                    const int srcX = c.sx + u * c.sw / c.dw, srcY = c.sy + v * c.sh / c.dh;
                    if (src.rect().contains(srcX, srcY))
                        wanted = src.pixel(srcX, srcY);
                }
                ASSERT_EQ(dst.pixel(x, y), wanted)
                    << "case " << (&c - cases) << " at " << x << "," << y;
            }
    }
}

TEST(BlitsTest, TransparentCopyKeysOnlyTheExactColour)
{
    const long key = 0x80FFFF;
    QImage src = filled(3, 1, key);
    src.setPixel(1, 0, pixelFromWin(key - 1)); // one unit off: opaque
    QImage dst = filled(5, 2, 0x00FF00);
    transparentBlt(dst, dst, src, 0, 0, 2, 0, 1, 1, pixelFromWin(key));
    EXPECT_EQ(dst.pixel(1, 1), pixelFromWin(0x00FF00));
    EXPECT_EQ(dst.pixel(2, 1), pixelFromWin(key - 1));
    EXPECT_EQ(dst.pixel(3, 1), pixelFromWin(0x00FF00));
    EXPECT_EQ(countColour(dst, key - 1), 1); // (right - left + 1) x 1 pixels copied, no more
}

TEST(BlitsTest, TileBackgroundCoversTheWholeDestinationEdgeTilesCut)
{
    LyricPicture tile;
    tile.resizePixels(7, 5);
    tile.image() = filled(7, 5, 0x0000FF);
    tile.image().setPixel(0, 0, pixelFromWin(0x00FF00));
    LyricPicture dest;
    dest.setBackColor(0xFFFFFF);
    dest.resizePixels(30, 12);
    LyricRenderer::TileBackground(dest, tile);
    EXPECT_EQ(countColour(dest.image(), 0xFFFFFF), 0);
    // Tile corners at every multiple, the last row and column cut at the edge.
    EXPECT_EQ(countColour(dest.image(), 0x00FF00), 5 * 3);
    EXPECT_EQ(dest.image().pixel(28, 10), pixelFromWin(0x00FF00));

    LyricPicture empty;
    LyricRenderer::TileBackground(dest, empty); // a 0-size tile is skipped, not divided by
}

TEST(LyricPictureTest, OnlyARegularFileIsLoadedAsThePicture)
{
    QTemporaryDir dir;
    const QString picture = dir.path() + "/back.png";
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture, "PNG"));
    const QString pipe = dir.path() + "/back pipe.jpg";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    LyricPicture pic;
    pic.AutoSize = true;
    // A pipe with no writer: the load must come back, refused, instead of waiting for one.
    auto refused = std::async(std::launch::async, [&] { return LyricPicture().loadPicture(pipe); });
    const bool answered = refused.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!answered) // let the waiting reader go, so the test can end
        ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK));
    EXPECT_TRUE(answered) << "the load waited for a writer to the pipe";
    EXPECT_FALSE(refused.get());
    EXPECT_FALSE(pic.loadPicture(dir.path()));
    EXPECT_FALSE(pic.loadPicture(dir.path() + "/missing.png"));
    ASSERT_TRUE(pic.loadPicture(picture));
    EXPECT_EQ(pic.image().size(), QSize(8, 6));
    EXPECT_EQ(pic.image().pixel(3, 3), QColor(Qt::red).rgb());
}

TEST(LyricPictureTest, TwipsPrintPositionAndBoxes)
{
    LyricPicture pic;
    pic.setFontName("DejaVu Sans");
    pic.setFontSize(24);
    pic.setWidth(3000);
    pic.setHeight(1500);
    EXPECT_EQ(pic.image().width(), 200);
    EXPECT_EQ(pic.Width(), 3000);
    // 24 pt at 96 dpi is 32 px, whatever the screen.
    EXPECT_NEAR(pic.TextHeight("A") / 15, 38, 2);
    pic.setBackColor(0xFFFFFF);
    pic.Cls();
    pic.setForeColor(0x0000FF);
    pic.Print("AB");
    EXPECT_DOUBLE_EQ(pic.CurrentX(), pic.TextWidth("AB"));
    pic.setForeColor(0xFF0000);
    pic.Print("CD");
    EXPECT_DOUBLE_EQ(pic.CurrentX(), pic.TextWidth("AB") + pic.TextWidth("CD"));
    const int split = int(pic.TextWidth("AB") / 15);
    EXPECT_LE(rightmostColour(pic.image(), 0x0000FF), split);
    EXPECT_GE(leftmostColour(pic.image(), 0xFF0000), split - 1);

    pic.Cls();
    pic.FillBox(0, 0, 150, 105, 0x00FF00);
    EXPECT_EQ(countColour(pic.image(), 0x00FF00), 10 * 7);
    pic.setScaleMode(LyricPicture::Pixels);
    EXPECT_DOUBLE_EQ(pic.ScaleWidth(), 200);
}

} // namespace
