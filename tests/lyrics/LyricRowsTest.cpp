/*
 * Checks how the lyric renderer paints rows onto a fake karaoke window: plain and squeezed rows,
 * sung and unsung parts, horizontal centring, the word box, a squeezed row keyed over a background
 * picture, and background painting in twips and pixels. A fixture sets the display colours, three
 * rows and the font, sets every picture to 24 pt, lets the renderer measure its row height and
 * sizes the lyric and word-box pictures from it. Checks count the pixels of a colour inside a
 * row's band, or find the leftmost or rightmost such pixel.
 */
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/KaraokeColors.h"

#include "core/Settings.h"
#include "lyrics/FakeKaraokeWindow.h"
#include "lyrics/PixelCounts.h"
#include "support/KaraokePreset.h"
#include "support/TempAppHome.h"

#include <gtest/gtest.h>

namespace {

using KaraokePreset::Back;
using KaraokePreset::Sung;
using KaraokePreset::Unsung;

// A renderer over a fake window with 3 rows of DejaVu Sans 24 pt.
struct RowsFixture : ::testing::Test {
    // The picture heights must be set after SetupLyricFonts, since they read the LyricRowHeight it
    // computes; the lyric picture gets room for 3 rows and the word box for 4, each plus 60 in the
    // same units.
    RowsFixture() : renderer(settings.display)
    {
        settings.display.KaraokeForeColor = Unsung;
        settings.display.KaraokePlayColor = Sung;
        settings.display.KaraokeBackColor = Back;
        settings.display.KaraokeBackPicture.clear();
        settings.display.KaraokeCenteredH = false;
        settings.display.KaraokeStretched = false;
        settings.display.KaraokeRows = 3;
        settings.display.KaraokeFont = "DejaVu Sans";
        for (LyricPicture *pic : {&window.lyr, &window.sysex, &window.work}) {
            pic->setFontSize(24);
            pic->setBackColor(Back);
        }
        renderer.setKaraokeForm(&window);
        renderer.SetupLyricFonts();
        window.lyr.setHeight(renderer.rows.LyricRowHeight * 3 + 60);
        window.sysex.setHeight(renderer.rows.LyricRowHeight * 4 + 60);
        window.lyr.Cls();
        window.sysex.Cls();
    }

    // Gives the pixel band of a row counted from 1. The row height is in twips at 15 to a pixel,
    // so a row height of 450 gives 30-pixel bands, and band 2 covers y 30 to 59.
    QRect band(int row) const
    {
        const int h = int(renderer.rows.LyricRowHeight / 15);
        return QRect(0, (row - 1) * h, window.lyr.image().width(), h);
    }

    Settings settings;
    FakeKaraokeWindow window;
    LyricRenderer renderer;
};

using LyricRowsTest = RowsFixture;

TEST_F(LyricRowsTest, RowWidthsSungPaintingAndCentring)
{
    const QString text = "Hello my friend";
    const long width = long(window.lyr.TextWidth(text));

    // Exactly as wide as the picture: printed directly, picWork untouched.
    window.lyr.setWidth(width);
    renderer.SetLyricRow(1, text);
    EXPECT_EQ(window.work.image().width(), 0);
    EXPECT_GT(countColour(window.lyr.image(), Unsung, band(1)), 0);

    // One pixel narrower: squeezed, all ink inside Width\15 - 4 pixels.
    window.lyr.Cls();
    // Widths are in twips, so width − 15 is exactly one pixel less.
    window.lyr.setWidth(width - 15);
    renderer.PaintLyricRow(1);
    EXPECT_GT(window.work.image().width(), 0);
    const int inkLimit = int(window.lyr.Width() / 15) - 4;
    EXPECT_GT(countColour(window.lyr.image(), Unsung, band(1)), 0);
    EXPECT_LT(rightmostColour(window.lyr.image(), Unsung, band(1)), inkLimit);

    // Sung painting with nothing to sing, and with more than the row holds.
    window.lyr.setWidth(9000);
    window.lyr.Cls();
    renderer.SetLyricRow(2, text);
    // A sung count of -1 paints nothing; 99 is past the 15 characters of the text, so the whole
    // row turns sung and no unsung pixel is left.
    renderer.PaintLyricSung(2, 1, -1 + 0);
    EXPECT_EQ(countColour(window.lyr.image(), Sung), 0);
    renderer.PaintLyricSung(2, 1, 99);
    EXPECT_GT(countColour(window.lyr.image(), Sung, band(2)), 0);
    EXPECT_EQ(countColour(window.lyr.image(), Unsung, band(2)), 0);

    // After ClearLyrics a refresh shows no sung pixel.
    renderer.ClearLyrics();
    renderer.SetLyricRow(1, text);
    renderer.RefreshLyrics();
    EXPECT_EQ(countColour(window.lyr.image(), Sung), 0);
    EXPECT_EQ(renderer.rows.HighlightRow, 0);

    // Centring: less than 30 twips of room starts at the left, 30 centres.
    settings.display.KaraokeCenteredH = true;
    const long textWidth = long(window.lyr.TextWidth(text));
    // The room is the window width − 120 − the text width. Below 30 the offset is 0, and from 30
    // on it is half the room: 30 → 15, 3000 → 1500.
    window.setWidth(textWidth + 120 + 29);
    EXPECT_EQ(renderer.CentreOffset(text), 0);
    window.setWidth(textWidth + 120 + 30);
    EXPECT_EQ(renderer.CentreOffset(text), 15);
    window.setWidth(textWidth + 120 + 3000);
    EXPECT_EQ(renderer.CentreOffset(text), 1500);
}

TEST_F(LyricRowsTest, SungPartEndsAtTheTextWidthOfTheSungCharacters)
{
    renderer.SetLyricRow(1, "Sing a song");
    renderer.PaintLyricSung(1, 1, 5);
    // Sung ink must end within a pixel of the width of "Sing " (the first five characters), and
    // unsung ink must start within a pixel of it.
    const int edge = int(window.lyr.TextWidth("Sing ") / 15);
    EXPECT_LE(rightmostColour(window.lyr.image(), Sung, band(1)), edge + 1);
    EXPECT_GE(leftmostColour(window.lyr.image(), Unsung, band(1)), edge - 1);
}

// Up to four widths a squeezed row is printed whole; a longer one from a sample of its letters
// four widths long, so its work picture stays a few rows wide. Either way the sung share of
// the letters takes the same share of the band.
TEST_F(LyricRowsTest, ASqueezedRowKeepsItsSungShareInAWorkPictureOfAtMostFourWidths)
{
    window.lyr.setWidth(9000);
    // At 9000 twips the picture is 600 pixels wide, so the ink limit is 596; with a quarter of the
    // letters sung, the sung edge must fall near 149, within 14.
    const int inkLimit = int(window.lyr.Width() / 15) - 4;
    struct Case {
        const char *name;
        QString word;
        qsizetype letters; // 0: three widths of the word
        bool whole;
    };
    for (const Case &c : {Case{"three widths", "abcdefghij", 0, true},
                          Case{"20,000 letters", "abcdefghij", 20000, false},
                          Case{"a blank after every letter", "x ", 20000, false}}) {
        SCOPED_TRACE(c.name);
        QString text;
        // When letters is set, the text grows to that many characters; otherwise the word is added
        // while the result stays under three picture widths.
        while (c.letters ? text.size() < c.letters
                         : window.lyr.TextWidth(text + c.word) < 3 * window.lyr.Width())
            text += c.word;
        window.lyr.Cls();
        renderer.SetLyricRow(1, text);
        renderer.PaintLyricSung(1, 1, int(text.size() / 4));

        const int workWidth = window.work.image().width();
        // A row printed whole makes the work picture as wide as its text width plus 60 twips, in
        // pixels.
        if (c.whole)
            EXPECT_EQ(workWidth, int((long(window.work.TextWidth(text)) + 60) / 15));
        EXPECT_LE(workWidth, 4 * window.lyr.image().width() + 4);
        const QImage &image = window.lyr.image();
        EXPECT_NEAR(rightmostColour(image, Sung, band(1)), inkLimit / 4, inkLimit / 40);
        EXPECT_NEAR(leftmostColour(image, Unsung, band(1)), inkLimit / 4, inkLimit / 40);
        // Unsung ink must reach within 3 pixels of the limit and sung ink must start at the left
        // edge, so the squeeze fills the band from end to end.
        EXPECT_GE(rightmostColour(image, Unsung, band(1)), inkLimit - 3);
        EXPECT_LE(leftmostColour(image, Sung, band(1)), 1);
    }
}

TEST_F(LyricRowsTest, WordBoxRefreshPaintsRowsBySungState)
{
    // Rows 1 to 4 are filled. With row 3 and syllable 5 current, the test expects band 1 all sung,
    // band 2 sung only across "Word", and bands 3 and 4 unsung; the refresh must leave
    // WordBoxSyllable as it was.
    for (int row = 1; row <= 4; ++row)
        renderer.rows.WordBoxRows[row] = QString("Word row %1").arg(row);
    renderer.rows.WordBoxRow = 3;
    renderer.rows.WordBoxSyllable = 5;
    renderer.RefreshWordBox();
    const QImage &image = window.sysex.image();
    EXPECT_EQ(countColour(image, Unsung, band(1)), 0);
    EXPECT_GT(countColour(image, Sung, band(1)), 0);
    const int edge = int(window.sysex.TextWidth("Word") / 15);
    EXPECT_LE(rightmostColour(image, Sung, band(2)), edge + 1);
    EXPECT_GT(countColour(image, Unsung, band(2)), 0);
    for (int row : {3, 4}) {
        EXPECT_EQ(countColour(image, Sung, band(row)), 0) << row;
        EXPECT_GT(countColour(image, Unsung, band(row)), 0) << row;
    }
    EXPECT_EQ(renderer.rows.WordBoxSyllable, 5);
}

TEST_F(LyricRowsTest, SqueezedRowOverAPictureIsKeyedOnTheExactBackColour)
{
    TempAppHome home;
    // A 16 × 16 gradient, saved as the back picture, gives the background varied pixels to compare
    // against.
    QImage pattern(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pattern.setPixel(x, y, qRgb(x * 16, y * 16, 40));
    const QString file = home.appFolder() + "back.png";
    ASSERT_TRUE(pattern.save(file));
    settings.display.KaraokeBackPicture = file;
    settings.display.KaraokeForeColor = Back - 1; // one unit off the key: must stay opaque
    renderer.LoadBackground(QString());
    renderer.ClearLyrics();

    const QImage before = window.lyr.image();
    const QString text = "A row far too wide for this picture, squeezed";
    // At 3000 twips (200 pixels) the picture is far narrower than the text, so SetLyricRow must
    // squeeze it through the stretch picture.
    window.lyr.setWidth(3000);
    renderer.RefreshLyrics();
    const QImage background = window.lyr.image();
    renderer.SetLyricRow(1, text);
    const QImage &after = window.lyr.image();
    const QImage &squeezed = window.stretch.image();
    ASSERT_GT(squeezed.width(), 0);
    int keyed = 0;
    int opaque = 0;
    // This loop covers the squeezed copy without its last 4 columns and rows. A pixel in the exact
    // back colour must show the background beneath it, any other pixel must be copied as it is,
    // and both kinds must occur.
    for (int y = 0; y < squeezed.height() - 4; ++y)
        for (int x = 0; x < squeezed.width() - 4 && x < after.width(); ++x) {
            if (squeezed.pixel(x, y) == pixelFromWin(Back)) {
                EXPECT_EQ(after.pixel(x, y), background.pixel(x, y));
                ++keyed;
            } else {
                EXPECT_EQ(after.pixel(x, y), squeezed.pixel(x, y));
                ++opaque;
            }
        }
    EXPECT_GT(keyed, 0);
    EXPECT_GT(opaque, 0);
    // Text one unit off the key still reaches the row, so keying matches the colour exactly.
    EXPECT_GT(countColour(after, Back - 1, band(1)), 0);
    Q_UNUSED(before);
}

TEST_F(LyricRowsTest, PaintBackgroundUnitsAndStretchedBands)
{
    // A twips picture: coordinates divided by 15, the picture left in twips.
    window.lyr.setWidth(3000);
    window.lyr.Cls();
    settings.display.KaraokeBackColor = 0x00FF00;
    // The test expects this call to paint 10 × 10 pixels; in pixel mode the next call adds 5 × 1
    // pixels, with no division.
    renderer.PaintBackground(false, window.lyr, 150, 150, 300, 150);
    EXPECT_EQ(countColour(window.lyr.image(), 0x00FF00), 10 * 10);
    EXPECT_EQ(window.lyr.ScaleMode(), LyricPicture::Twips);
    window.lyr.setScaleMode(LyricPicture::Pixels);
    renderer.PaintBackground(false, window.lyr, 0, 0, 5, 1);
    EXPECT_EQ(countColour(window.lyr.image(), 0x00FF00), 10 * 10 + 5);
    window.lyr.setScaleMode(LyricPicture::Twips);

    // A stretched band that would run past the bottom of the copy is taken to the bottom.
    TempAppHome home;
    // Red rises by 10 a row, so a pixel's red value tells which source row it came from.
    QImage rowsImage(4, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 4; ++x)
            rowsImage.setPixel(x, y, qRgb(10 * y, 0, 200));
    const QString file = home.appFolder() + "rows.png";
    ASSERT_TRUE(rowsImage.save(file));
    settings.display.KaraokeBackPicture = file;
    settings.display.KaraokeStretched = true;
    renderer.LoadBackground(QString());
    ASSERT_EQ(window.backWork.image().height(), 10);
    LyricPicture pic;
    pic.setBackColor(0);
    pic.resizePixels(8, 20);
    pic.Cls();
    // The band starts at pixel row 15 and is 10 rows tall, but the picture has only 20 rows. Rows
    // 15 to 19 must each carry the source's row-8 colour, red 80.
    renderer.PaintBackground(false, pic, 0, 15 * 15, 8 * 15, 10 * 15);
    for (int y = 15; y < 20; ++y)
        EXPECT_EQ(pic.image().pixel(0, y), qRgb(80, 0, 200)) << y;
    // A picture with no height is skipped.
    LyricPicture flat;
    flat.resizePixels(8, 0);
    // The call only has to return.
    renderer.PaintBackground(false, flat, 0, 0, 8, 1);
}

} // namespace
