/*
 * Tests the MarkerStrip widget as it sits in the player window of a PlayerHarness. The window
 * width decides how many marker buttons fit. The buttons mirror the MarkerList's captions,
 * tooltips and enabled flags, show a star while the mouse holds them, and fall back to plain
 * numbers when the song stops. ShowPosition scrolls the list to a marker; while paused it also
 * moves the slider and fills the time and bar displays.
 */
#include "support/PlayerHarness.h"

#include "core/CoreState.h"
#include "playback/markers/MarkerList.h"
#include "playback/markers/MarkerStrip.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
void addMarkers(MarkerList &list, int count)
{
    // Marker k stands at bar 2k, beat 1 and time 10000 × k ms, which is why marker 2's tooltip
    // reads "4:1".
    for (int k = 1; k <= count; ++k)
        list.AddMarker(QStringLiteral("verse %1").arg(k), 2 * k, 1, 10000 * k, -1);
}
} // namespace

TEST(MarkerStrip, TheStripFillsTheWindowAndShowsTheButtonsThatFit)
{
    struct Case {
        int windowWidth; // px
        int shown;
        bool nextEnabled; // 9 markers
    };
    // The strip is the window less its Left (4 px) and the frame (4 px); button i ends at
    // 600 + 1050 x (i + 1) twips.
    const Case cases[] = {
        {400, 4, true}, {600, 6, true}, {800, 9, false}, {1000, 11, false}, {100, 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.windowWidth);
        PlayerHarness h;
        // This sets the frame metric to 4 px, which the expected width below subtracts as 60
        // twips.
        coreState().metrics.FrameHeight = 4;
        addMarkers(h.player.markerList(), 9);
        h.window.resize(c.windowWidth, 150);
        h.window.Form_Resize();
        MarkerStrip &strip = *h.window.picMarker;
        // 15 twips per pixel. At 400 px the strip is 6000 − 60 − 60 = 5880 twips. Button 4 ends at
        // 600 + 1050 × 5 = 5850, so it fits, while button 5 would end at 6900, which is past the
        // edge; that gives 4 buttons shown.
        EXPECT_EQ(strip.widthTwips(), 15 * c.windowWidth - MarkerStrip::Left - 15 * 4);
        EXPECT_EQ(h.player.markerList().MarkerButtonsShown, c.shown);
        for (int i = 1; i <= MarkerList::LastButton; ++i) {
            const bool fits =
                MarkerStrip::buttonLeft(i) + MarkerStrip::ButtonWidth <= strip.widthTwips();
            // A button that does not fit is hidden, not just disabled.
            EXPECT_EQ(!strip.cmdMarker[size_t(i)]->isHidden(), fits) << i;
            EXPECT_EQ(fits, i <= c.shown) << i;
        }
        // Next is enabled only when some of the 9 markers lack a shown button; at 800 px all 9
        // fit.
        EXPECT_EQ(strip.cmdMarkerNext->isEnabled(), c.nextEnabled);
    }
}

TEST(MarkerStrip, ButtonsShowTheListAndAStarWhileTheMouseHoldsThem)
{
    PlayerHarness h;
    MarkerList &list = h.player.markerList();
    addMarkers(list, 3);
    MarkerStrip &strip = *h.window.picMarker;
    // With no position marker yet, button 0 reads "Index" and is disabled.
    EXPECT_EQ(strip.cmdMarker[0]->text(), "Index");
    EXPECT_FALSE(strip.cmdMarker[0]->isEnabled());
    const QString caption = list.entry(2).Caption; // as much of "2.Verse 2" as fits
    EXPECT_TRUE(caption.startsWith("2.V"));
    EXPECT_EQ(strip.cmdMarker[2]->text(), caption);
    EXPECT_EQ(strip.cmdMarker[2]->toolTip(), "4:1 - Verse 2");
    EXPECT_TRUE(strip.cmdMarker[2]->isEnabled());
    // Buttons past the last marker show their bare number and stay disabled.
    EXPECT_EQ(strip.cmdMarker[4]->text(), "4");
    EXPECT_FALSE(strip.cmdMarker[4]->isEnabled());
    EXPECT_TRUE(h.window.chkLoop->isEnabled());

    // The press swaps the caption for a star; the release puts the caption back whether or not the
    // jump succeeds.
    QTest::mousePress(strip.cmdMarker[2], Qt::LeftButton);
    EXPECT_EQ(strip.cmdMarker[2]->text(), "*");
    // Not queued yet: the click beeps, and the caption comes back on release.
    QTest::mouseRelease(strip.cmdMarker[2], Qt::LeftButton);
    EXPECT_EQ(strip.cmdMarker[2]->text(), caption);
    EXPECT_EQ(h.beeper.count, 1);

    // StopSong empties the strip: buttons go back to their numbers, disabled, and the loop box is
    // disabled too.
    h.player.StopSong();
    EXPECT_EQ(strip.cmdMarker[2]->text(), "2");
    EXPECT_FALSE(strip.cmdMarker[2]->isEnabled());
    EXPECT_FALSE(h.window.chkLoop->isEnabled());
}

TEST(MarkerStrip, APausedSongShowsTheMarkersPlaceOnTheDisplaysAndTheSlider)
{
    struct Case {
        const char *what;
        bool paused;
        bool sliderEnabled;
        qint32 songLength;
        int slider; // the value before is 7
    };
    const Case cases[] = {
        {"paused", true, true, 200000, 45},
        {"playing: the dispatch keeps the displays", false, true, 200000, 7},
        {"slider disabled", true, false, 200000, 7},
        {"no song length", true, true, 0, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PlayerHarness h;
        MarkerList &list = h.player.markerList();
        for (int k = 1; k <= 20; ++k)
            list.AddMarker(QStringLiteral("m%1").arg(k), 46, 1, 90000, -1);
        list.setButtonsShown(10);
        h.song.SongLength = c.songLength;
        sharedState().player.Paused = c.paused;
        h.player.setEnabled(PlayerControls::sliOut, c.sliderEnabled);
        h.player.setSliOutValue(7);
        h.window.picTime[0]->clear();

        // With 10 buttons, marker 12 goes one before the last button, so the page becomes 3.
        h.player.ShowPosition(12);
        EXPECT_EQ(list.MarkerPage, 3);
        EXPECT_EQ(list.CurrentMarker, 12);
        // When paused, with the slider enabled and a song length set, the slider moves to 45,
        // which equals 100 × 90000 / 200000. Every other case leaves the 7 set above.
        EXPECT_EQ(h.player.sliOutValue(), c.slider);
        // 90000 ms shows as 01:30, and the bar display shows bar 46, beat 1 in red; both happen
        // only while paused.
        EXPECT_EQ(h.window.picTime[0]->text(), c.paused ? "01:30" : "");
        if (c.paused) {
            EXPECT_EQ(h.window.picBar[0]->text(), "046-1");
            EXPECT_EQ(h.window.picBar[0]->palette().color(QPalette::WindowText),
                      QColor(0xFF, 0, 0));
        }
    }
    // sharedState() outlives each harness, and the first case leaves it paused, so later tests
    // would otherwise start paused.
    sharedState().player.Paused = false;
}

TEST(MarkerStrip, ADispatchedMarkerLeavesTheStripAloneWhileALoopRuns)
{
    PlayerHarness h;
    MarkerList &list = h.player.markerList();
    addMarkers(list, 20);
    list.setButtonsShown(10);
    h.player.ShowPosition(15);
    EXPECT_EQ(list.CurrentMarker, 15);
    const int page = list.MarkerPage;

    list.CurrentMarker = 3;
    // Clicking the loop box takes CurrentMarker, set to 3 just above, as the loop marker.
    h.window.chkLoop->click();
    ASSERT_EQ(list.LoopMarker, 3);
    // While the loop runs, a dispatched marker moves neither the current marker nor the page.
    h.player.ShowPosition(18);
    EXPECT_EQ(list.CurrentMarker, 3);
    EXPECT_EQ(list.MarkerPage, page);
}
