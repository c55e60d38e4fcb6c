/*
 * Tests SongScreen against a FakeKaraokeWindow. The fixture resets the global shared state, gives
 * the lyrics picture a fixed height and a back colour, clears it, and points the renderer at the
 * window. The tests check that the song screen is painted only when the lyrics fill the screen,
 * that the key hints change with scan mode and tempo, and that the credits fill only as many rows
 * as KaraokeRows allows.
 */
#include "lyrics/render/SongScreen.h"
#include "lyrics/render/LyricRenderer.h"

#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "lyrics/FakeKaraokeWindow.h"

#include <gtest/gtest.h>

namespace {

struct ScreenFixture : ::testing::Test {
    ScreenFixture()
    {
        // Shared state is global, so flags set by other tests are cleared first.
        sharedState() = SharedState{};
        settings.display.KaraokeBackPicture.clear();
        settings.display.KaraokeBackColor = 0xFFFFFF;
        settings.display.ShortCuts = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn0123456789";
        window.lyr.setHeight(3000);
        // A back colour different from the settings' white lets a repaint show up as a changed
        // image.
        window.lyr.setBackColor(0x123456);
        window.lyr.Cls();
        renderer.setKaraokeForm(&window);
    }
    Settings settings;
    FakeKaraokeWindow window;
    LyricRenderer renderer{settings.display};
    SongScreen screen{renderer, settings.display};
};

TEST_F(ScreenFixture, PaintsOnlyWhenTheLyricsFillTheScreen)
{
    const QImage before = window.lyr.image();
    screen.ShowSongScreen();
    EXPECT_EQ(window.lyr.image(), before);
    sharedState().lyrics.LyricFullScreen = true;
    screen.ShowSongScreen();
    EXPECT_NE(window.lyr.image(), before);
}

TEST_F(ScreenFixture, KeyHintsFollowTheModes)
{
    const QString autoNext = "F"; // the Auto-next letter: position 6 of the shortcuts
    EXPECT_TRUE(screen.keyHints().join('\n').contains(autoNext));
    sharedState().player.ScanMode = true;
    EXPECT_FALSE(screen.keyHints().join('\n').contains(autoNext));

    struct Case {
        int tempo;
        const char *shown;
        bool present;
    };
    // A tempo change of zero shows no percentage at all.
    for (const Case &c : {Case{-5, "(-5%)", true}, Case{5, "(+5%)", true}, Case{0, "%)", false}}) {
        screen.tempoChange = [&] { return c.tempo; };
        EXPECT_EQ(screen.keyHints().join('\n').contains(c.shown), c.present) << c.tempo;
    }
}

TEST_F(ScreenFixture, CreditsFillTheRowsShown)
{
    settings.display.KaraokeRows = 2;
    screen.ShowCredits();
    // Rows are indexed from 1; with two rows shown, rows 3 and 4 stay empty.
    EXPECT_TRUE(renderer.rows.LyricRows[1].startsWith("Zelvio "));
    EXPECT_TRUE(renderer.rows.LyricRows[2].startsWith("Internet: "));
    EXPECT_TRUE(renderer.rows.LyricRows[3].isEmpty());
    EXPECT_TRUE(renderer.rows.LyricRows[4].isEmpty());
    settings.display.KaraokeRows = 4;
    screen.ShowCredits();
    EXPECT_TRUE(renderer.rows.LyricRows[4].startsWith("Mailing-list: "));
}

} // namespace
