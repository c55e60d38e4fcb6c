// The demo song "Twinkle, Twinkle, Little Star" on the assembled program while the host enlarges
// the lyrics window in the middle of a row and takes it back: the rows in view are painted whole
// at once, the sung part up to the syllable being sung, and the song goes on filling rows.

#include "ProgramRig.h"

#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SongRequest.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/PixelCounts.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/window/frmLyric.h"
#include "playback/player/SongPlayer.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr long Unsung = 0x000000; // the default colours: black text turning red on white
constexpr long Sung = 0x0000FF;

class LyricsEnlargedMidSong : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.writeSettings("[OPTIONS]\nKaraokeRows=3\n");
        rig.start({});
        rig.program->player().PlaySong(
            SongRequest::ofFile(AppFolder::dataFolder() + "seed/Demo/TwinkleTwinkle.kar",
                                SongRequest::Origin::Library));
        auto *lyrics = dynamic_cast<LyricsWindowServices *>(neighbours().lyrics);
        ASSERT_TRUE(lyrics && lyrics->window());
        window = lyrics->window();
        renderer = &lyrics->renderer();
    }

    const LyricRowStore &rows() const { return renderer->rows; }
    int sungChars() const { return rows().SungFirst + rows().SungCount - 1; }
    // The height of a row in the lyric picture's font, pixels.
    int rowHeight() const { return int(window->picLyr().TextHeight("A") / TwipsPerPixel); }

    // Plays on until `row` is being sung with at least `chars` characters sung.
    void singUntil(int row, int chars)
    {
        const qint64 end = rig.now() + 30000;
        while (!(rows().HighlightRow == row && sungChars() >= chars) && rig.now() < end)
            rig.runFor(20);
        ASSERT_EQ(rows().HighlightRow, row);
        ASSERT_GE(sungChars(), chars);
    }

    // Each row in view shows from its first letter to its last, where its text stands; the row
    // being sung is sung from its first letter to the end of its sung part and unsung after.
    void expectRowsWhole()
    {
        const LyricPicture &picture = window->picLyr();
        const QImage &image = picture.image();
        const int slack = std::max(2, rowHeight() / 4);
        for (int row = 1; row <= 3; ++row) {
            const QString text = rows().LyricRows[std::size_t(row)];
            SCOPED_TRACE(text.toStdString());
            ASSERT_FALSE(text.trimmed().isEmpty());
            const int top = int(rows().LyricTopMargin / TwipsPerPixel) + (row - 1) * rowHeight();
            const QRect band(0, top, image.width(), rowHeight());
            const bool squeezed = picture.TextWidth(text) > picture.Width();
            const int start = squeezed ? 0 : int(renderer->CentreOffset(text) / TwipsPerPixel);
            const int end =
                squeezed ? image.width() - 4 : start + int(picture.TextWidth(text) / TwipsPerPixel);
            const int left =
                std::min(leftmostColour(image, Unsung, band), leftmostColour(image, Sung, band));
            EXPECT_LE(left, start + slack) << "row " << row << " shows its first letters";
            EXPECT_GE(
                std::max(rightmostColour(image, Unsung, band), rightmostColour(image, Sung, band)),
                end - slack)
                << "row " << row << " shows its last letters";
            if (row != rows().HighlightRow)
                continue;
            // A squeezed row keeps its proportions within the picture's width.
            const double scale = double(end - start) * TwipsPerPixel / picture.TextWidth(text);
            const QString sung = text.left(sungChars()).trimmed();
            const int sungEnd = start + int(picture.TextWidth(sung) * scale / TwipsPerPixel);
            EXPECT_LE(leftmostColour(image, Sung, band), start + slack) << "sung from the start";
            EXPECT_NEAR(rightmostColour(image, Sung, band), sungEnd, slack)
                << "sung up to the syllable being sung";
            EXPECT_GE(leftmostColour(image, Unsung, band), sungEnd - slack);
        }
    }

    ProgramRig rig;
    frmLyric *window = nullptr;
    LyricRenderer *renderer = nullptr;
};

} // namespace

TEST_F(LyricsEnlargedMidSong, RowsShowWholeAtOnceAndTheNextRowFillsAsBefore)
{
    singUntil(1, 9); // "Twinkle, " sung
    const int normalRow = rowHeight();
    const QString firstLine = rows().LyricRows[1];

    window->cmdMinMax->click(); // ">"
    rig.runFor(1);
    ASSERT_GT(rowHeight(), 2 * normalRow) << "the rows are enlarged";
    EXPECT_EQ(rows().LyricRows[1], firstLine);
    expectRowsWhole();

    singUntil(1, 18);           // "Twinkle, twinkle, " sung
    window->cmdMinMax->click(); // "<"
    rig.runFor(1);
    ASSERT_EQ(rowHeight(), normalRow);
    expectRowsWhole();

    // The next line fills the first row and lights up the second, enlarged again.
    window->cmdMinMax->click();
    rig.runFor(1);
    singUntil(2, 1);
    EXPECT_EQ(rows().LyricRows[1], QStringLiteral("Like a diamond in the sky."));
    expectRowsWhole();
}
