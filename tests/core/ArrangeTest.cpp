#include "core/Settings.h"
#include "core/arrange/ArrangeLayout.h"
#include "core/arrange/ArrangeWindows.h"
#include "core/neighbours/MainFrame.h"
#include "support/FixedWindowMetrics.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeLibrary.h"
#include "support/fakes/FakeLyrics.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <gtest/gtest.h>

namespace {

// A 12000 x 9000 frame, status bar 300, player 1500 high (its design height), lyrics 3000.
ArrangeInput baseInput()
{
    ArrangeInput in;
    in.frameWidth = 12000;
    in.frameHeight = 9000;
    in.statusBarHeight = 300;
    in.metrics = fixedWindowMetrics();
    in.playerFormHeight = 1500;
    in.play.height = 1500;
    in.lyric.height = 3000;
    in.record.height = 1200;
    in.controllerUpperBound = 7;
    in.sliMC0Left = 100;
    in.picMelodyWidth = 200;
    in.picChordsWidth = 300;
    in.picChorusWidth = 400;
    return in;
}

} // namespace

TEST(ArrangeLayout, LeftColumnTakesItsShareAndGrowsFasterBeyond12000Twips)
{
    struct Case {
        double width;
        double player, mixerLeft, mixerWidth, strips;
    };
    // Mixer width = W - player - 180; strips = mixer - 15 x (FrameWidth 4 + 2).
    const Case cases[] = {
        {12000, 8160, 8160, 3660, 3570},
        {15000, 11100, 11100, 3720, 3630},
    };
    for (const Case &c : cases) {
        ArrangeInput in = baseInput();
        in.frameWidth = c.width;
        const ArrangeOutput out = ArrangeLayout(in);
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(*out.play.width, c.player);
        EXPECT_DOUBLE_EQ(*out.indic.left, c.mixerLeft);
        EXPECT_DOUBLE_EQ(*out.indic.width, c.mixerWidth);
        EXPECT_DOUBLE_EQ(*out.record.width, c.mixerWidth);
        EXPECT_DOUBLE_EQ(*out.channelStripWidth, c.strips);
        EXPECT_DOUBLE_EQ(*out.record.left, c.player);
    }
}

TEST(ArrangeLayout, ColumnIsStackedFromTheBottomAndShortageIsReported)
{
    ArrangeInput in = baseInput();
    ArrangeOutput out = ArrangeLayout(in);
    EXPECT_DOUBLE_EQ(*out.play.top, 6420); // 9000 - 300 - 1500 - 780
    EXPECT_DOUBLE_EQ(*out.lyric.top, 3420);
    EXPECT_DOUBLE_EQ(*out.dataGrid.top, 0);
    EXPECT_DOUBLE_EQ(*out.dataGrid.height, 3420);
    EXPECT_DOUBLE_EQ(*out.lyric.width, 8160);
    EXPECT_DOUBLE_EQ(*out.dataGrid.width, 8160);
    EXPECT_DOUBLE_EQ(*out.indic.top, 0);
    EXPECT_DOUBLE_EQ(*out.indic.height, 9000 - 1200 - 300 - 780);
    EXPECT_DOUBLE_EQ(*out.record.top, 9000 - 1200 - 300 - 780);
    EXPECT_TRUE(out.arranged);
    EXPECT_FALSE(out.result);

    in.frameHeight = 6300;
    out = ArrangeLayout(in);
    EXPECT_DOUBLE_EQ(*out.play.top, 3720);
    EXPECT_DOUBLE_EQ(*out.lyric.top, 720);
    EXPECT_TRUE(out.result);
}

TEST(ArrangeLayout, AfterTheShortageNegativeSizesAreSkipped)
{
    ArrangeInput in = baseInput();
    in.frameHeight = 4000; // lyric top -1580
    in.dataGrid.height = 777;
    const ArrangeOutput out = ArrangeLayout(in);
    EXPECT_TRUE(out.result);
    EXPECT_DOUBLE_EQ(*out.lyric.top, -1580);
    EXPECT_FALSE(out.dataGrid.height.has_value());
    EXPECT_DOUBLE_EQ(*out.dataGrid.top, 0);
}

TEST(ArrangeLayout, ChordsWindowSitsBetweenPlayerAndLyricsWithThePlayersWidth)
{
    ArrangeInput in = baseInput();
    in.chordsShown = true;
    in.chords.height = 600.5; // the band is rounded half to even: 600
    const ArrangeOutput out = ArrangeLayout(in);
    EXPECT_DOUBLE_EQ(*out.chords.left, 0);
    EXPECT_DOUBLE_EQ(*out.chords.width, 8160);
    EXPECT_DOUBLE_EQ(*out.chords.top, 6420 - 600.5);
    EXPECT_DOUBLE_EQ(*out.lyric.top, 6420 - 600 - 3000);

    in.chordsShown = false;
    EXPECT_FALSE(ArrangeLayout(in).chords.top.has_value());
}

// On a small screen the chords window, as tall as its contents ask, is taller than the room
// above the player: it is cut to that room, its title bar at the frame's top.
TEST(ArrangeLayout, ChordsWindowTallerThanTheRoomAboveThePlayerIsCutToIt)
{
    ArrangeInput in = baseInput();
    in.chordsShown = true;
    in.chords.height = 7000; // the player's top is 6420
    const ArrangeOutput out = ArrangeLayout(in);
    EXPECT_DOUBLE_EQ(*out.chords.top, 0);
    EXPECT_DOUBLE_EQ(*out.chords.height, 6420);
    EXPECT_DOUBLE_EQ(*out.chords.top + *out.chords.height, *out.play.top);
}

// A column too short for the lyric window at its own height and the library with its least
// rows (a small screen) gives the library those rows and the lyric window the rest; the player's
// top is 6420, the lyric window's own height 3000.
TEST(ArrangeLayout, AShortColumnGivesTheLibraryItsLeastRowsAndTheLyricWindowTheRest)
{
    struct Case {
        const char *what;
        double lyricHeight;  // as the last call left it
        double libraryLeast; // 0: the window does not tell
        double lyricLeast;
        double chords;   // the chords window's height, 0 hidden
        double lyricOut; // the lyric window's height after the call
    };
    const Case cases[] = {
        {"the column holds both: as before", 3000, 3420, 1500, 0, 3000},
        {"a short column: the library keeps its least", 3000, 4000, 1500, 0, 2420},
        {"above the chords window", 3000, 4000, 1000, 1000, 1420},
        {"too short for both at their least: as before", 3000, 5000, 1500, 0, 3000},
        {"the column holds the lyric window again: its own height", 2420, 3000, 1500, 0, 3000},
        {"windows that do not tell: as before", 3000, 0, 0, 0, 3000},
    };
    for (const Case &c : cases) {
        ArrangeInput in = baseInput();
        in.lyric.height = c.lyricHeight;
        in.lyricOwnHeight = c.libraryLeast > 0 ? 3000 : 0;
        in.lyricLeastHeight = c.lyricLeast;
        in.libraryLeastHeight = c.libraryLeast;
        in.chordsShown = c.chords > 0;
        in.chords.height = c.chords;
        const ArrangeOutput out = ArrangeLayout(in);
        SCOPED_TRACE(c.what);
        const double height = out.lyric.height.value_or(in.lyric.height);
        EXPECT_DOUBLE_EQ(height, c.lyricOut);
        EXPECT_DOUBLE_EQ(*out.lyric.top + height, 6420 - c.chords);
        EXPECT_DOUBLE_EQ(*out.dataGrid.height, *out.lyric.top);
        EXPECT_FALSE(out.result);
    }

    // Enlarged, the lyric window takes its share whatever the library's least.
    ArrangeInput in = baseInput();
    in.karaokeEnlarged = true;
    in.libraryDesignHeight = 4410;
    const ArrangeOutput before = ArrangeLayout(in);
    in.lyricOwnHeight = 3000;
    in.lyricLeastHeight = 1500;
    in.libraryLeastHeight = 6000;
    EXPECT_EQ(ArrangeLayout(in).lyric.height, before.lyric.height);
}

TEST(ArrangeLayout, EnlargedLyricsSpanTheWidthAndTheMixerSitsBesideThePlayer)
{
    ArrangeInput in = baseInput();
    in.karaokeEnlarged = true;
    in.chordsShown = true;
    in.chords.height = 600;
    in.playerFormHeight = 2500; // taller than the mixer's master section (1935)
    in.play.height = 2500;
    in.indicatorRowHeight = 300;
    const ArrangeOutput out = ArrangeLayout(in);
    EXPECT_DOUBLE_EQ(*out.lyric.width, 12000 - 180);
    EXPECT_DOUBLE_EQ(*out.chords.width, 12000 - 180);
    EXPECT_DOUBLE_EQ(*out.dataGrid.width, 12000 - 180);
    EXPECT_DOUBLE_EQ(*out.indic.top, *out.play.top);
    EXPECT_DOUBLE_EQ(*out.indic.height, *out.play.height);
    EXPECT_FALSE(out.channelStripsVisible);
    EXPECT_DOUBLE_EQ(*out.sliMC0Width, 1425);
    for (const auto &visible : out.masterVisible)
        EXPECT_EQ(visible, std::optional<bool>(false));
    // The indicator row follows the first master slider, 30 twips apart, at top 1245.
    EXPECT_DOUBLE_EQ(out.picMelody->left, 100 + 1425);
    EXPECT_DOUBLE_EQ(out.picChords->left, 1525 + 200 + 30);
    EXPECT_DOUBLE_EQ(out.picChorus->left, 1755 + 300 + 30);
    EXPECT_DOUBLE_EQ(out.cmdPanic->left, 2085 + 400 + 30);
    EXPECT_DOUBLE_EQ(out.cmdPanic->top, 1245);
    EXPECT_FALSE(out.record.left.has_value());
    EXPECT_FALSE(out.record.top.has_value());
    EXPECT_TRUE(out.record.width.has_value());

    in.karaokeEnlarged = false;
    EXPECT_TRUE(ArrangeLayout(in).channelStripsVisible);
}

// Enlarged, the indicator row (the mixer's switches at their design sizes) follows the first
// master slider where the mixer holds it there; at the smallest frame the mixer is narrower, and
// the row starts at its left edge.
TEST(ArrangeLayout, EnlargedIndicatorRowStartsAtTheLeftOfAMixerTooNarrowBesideTheSlider)
{
    struct Case {
        double frameWidth;
        double melodyLeft;
    };
    const Case cases[] = {{12000, 30 + 1425}, {7350, 30}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frameWidth);
        ArrangeInput in = baseInput();
        in.frameWidth = c.frameWidth;
        in.karaokeEnlarged = true;
        in.sliMC0Left = 30;
        in.picMelodyWidth = in.picChordsWidth = in.picChorusWidth = 390;
        in.cmdPanicWidth = 480;
        const ArrangeOutput out = ArrangeLayout(in);
        EXPECT_DOUBLE_EQ(out.picMelody->left, c.melodyLeft);
        EXPECT_DOUBLE_EQ(out.cmdPanic->left, c.melodyLeft + 3 * (390 + 30));
        const double inside = *out.indic.width - 2 * 15 * in.metrics.FrameWidth;
        EXPECT_LE(out.cmdPanic->left + in.cmdPanicWidth, inside) << "the row shows whole";
        EXPECT_DOUBLE_EQ(out.cmdPanic->top, 1245);
    }
}

// A player lower than the mixer's master section (1245 + indicator row 300 + 30, and the
// child window's title bar and frame, 24 pixels): the mixer stands on the player's foot and
// rises above it; the bands above span both.
TEST(ArrangeLayout, EnlargedMixerShowsItsIndicatorRowWholeBesideALowPlayer)
{
    ArrangeInput in = baseInput();
    in.karaokeEnlarged = true;
    in.chordsShown = true;
    in.chords.height = 600;
    in.indicatorRowHeight = 300;
    const ArrangeOutput out = ArrangeLayout(in);
    EXPECT_DOUBLE_EQ(*out.play.top, 6420);
    EXPECT_DOUBLE_EQ(*out.indic.height, 1245 + 300 + 30 + 360);
    EXPECT_DOUBLE_EQ(*out.indic.top + *out.indic.height, 6420 + 1500);
    EXPECT_DOUBLE_EQ(*out.chords.top, *out.indic.top - 600);
    EXPECT_DOUBLE_EQ(*out.lyric.top + *out.lyric.height, *out.chords.top);
}

// Client height 15 x H - 300 - 780; the library's controls take 4410 and a title bar and
// frame of 360; the lyric window takes the rest, at least 0.55 of the client height.
TEST(ArrangeLayout, EnlargedLyricsTakeTheRoomTheLibraryLeavesAndAtLeastTheirShare)
{
    struct Case {
        const char *what;
        double frameHeight;
        bool video2Loaded;
        double lyricHeight;
        bool shortage;
    };
    const Case cases[] = {
        {"a tall frame: the library keeps its design", 20000, false, 20000 - 3580 - 4770, false},
        {"a lower frame: the lyrics keep their share", 9000, false, 0.55 * (9000 - 1080), true},
        {"rows on the second window: the band's own height", 9000, true, 3000, false},
    };
    for (const Case &c : cases) {
        ArrangeInput in = baseInput();
        in.karaokeEnlarged = true;
        in.playerFormHeight = 2500;
        in.play.height = 2500;
        in.libraryDesignHeight = 4410;
        in.frameHeight = c.frameHeight;
        in.video2Loaded = c.video2Loaded;
        const ArrangeOutput out = ArrangeLayout(in);
        SCOPED_TRACE(c.what);
        const double height = out.lyric.height.value_or(in.lyric.height);
        EXPECT_NEAR(height, c.lyricHeight, 0.01);
        EXPECT_NEAR(*out.lyric.top, c.frameHeight - 3580 - height, 0.01);
        EXPECT_DOUBLE_EQ(*out.dataGrid.height, *out.lyric.top);
        EXPECT_EQ(out.result, c.shortage);
    }
}

TEST(ArrangeLayout, NormalLayoutShowsMasterSlidersByTheControllerCount)
{
    struct Case {
        int upperBound;
        std::array<std::optional<bool>, 3> visible; // items 5, 6, 7
    };
    const Case cases[] = {
        {4, {std::nullopt, std::nullopt, std::nullopt}},
        {5, {true, std::nullopt, std::nullopt}},
        {7, {true, true, true}},
    };
    for (const Case &c : cases) {
        ArrangeInput in = baseInput();
        in.controllerUpperBound = c.upperBound;
        const ArrangeOutput out = ArrangeLayout(in);
        EXPECT_EQ(out.masterVisible, c.visible) << c.upperBound;
        EXPECT_DOUBLE_EQ(*out.sliMC0Width, 1755);
        EXPECT_DOUBLE_EQ(out.picMelody->left, 30);
        EXPECT_DOUBLE_EQ(out.picMelody->top, 660);
    }
}

TEST(ArrangeLayout, MarkerPanelTakesRoomOnlyAsMarkersVisibleSays)
{
    struct Case {
        long markersVisible;
        WindowState state;
        double playerHeight;
    };
    const Case cases[] = {
        {0, WindowState::Maximized, 1200},
        {1, WindowState::Normal, 1500},
        {2, WindowState::Normal, 1200},
        {2, WindowState::Maximized, 1500},
    };
    for (const Case &c : cases) {
        ArrangeInput in = baseInput();
        in.picMarkerHeight = 300;
        in.markersVisible = c.markersVisible;
        in.frameState = c.state;
        EXPECT_DOUBLE_EQ(*ArrangeLayout(in).play.height, c.playerHeight) << c.markersVisible;
    }
}

TEST(ArrangeLayout, MinimizedFrameOrFullScreenLyricsMoveNothing)
{
    ArrangeInput minimized = baseInput();
    minimized.frameState = WindowState::Minimized;
    minimized.frameHeight = 3000;
    ArrangeInput fullScreen = baseInput();
    fullScreen.lyricFullScreen = true;
    fullScreen.frameHeight = 3000;
    for (const ArrangeInput &in : {minimized, fullScreen}) {
        const ArrangeOutput out = ArrangeLayout(in);
        EXPECT_FALSE(out.arranged);
        EXPECT_FALSE(out.result);
        EXPECT_FALSE(out.play.top.has_value());
    }
}

namespace {

class FixedFrame : public MainFrame {
public:
    double w = 15000, h = 9000;
    double frameWidth() const override { return w; }
    double frameHeight() const override { return h; }
    WindowState frameState() const override { return WindowState::Normal; }
    double statusBarHeight() const override { return 300; }
    QString panelText(int) const override { return QString(); }
    void setPanelText(int, const QString &) override {}
    QMdiArea *mdiArea() override { return nullptr; }
};

} // namespace

TEST(ArrangeWindows, PlacesTheRegisteredWindowsAndTheMixerControls)
{
    FakeNeighbours fakes;
    FixedFrame frame;
    neighbours().frame = &frame;
    coreState().metrics = fixedWindowMetrics();
    Settings::instance().assign(Settings().values());
    fakes.channels.setMasterControllers({{7, 10, 11, 91, 93, 1, 64, 71}, {}, {}});
    fakes.player.frmPlay_Load();
    fakes.library.frmDataGrid_Load();
    fakes.lyrics.frmLyric_Load();
    fakes.mixer.loadMixer();
    fakes.player.frmPlay.setHeight(1500);
    fakes.log.calls.clear();

    EXPECT_FALSE(ArrangeWindows());

    EXPECT_EQ(fakes.player.frmPlay.width(), 11100);
    EXPECT_EQ(fakes.player.frmPlay.top(), 9000 - 300 - 1500 - 780);
    EXPECT_EQ(fakes.lyrics.frmLyric.top(), 6420 - 3000);
    EXPECT_EQ(fakes.library.frmDataGrid.height(), 3420);
    EXPECT_EQ(fakes.mixer.frmIndic.left(), 11100);
    EXPECT_EQ(fakes.mixer.frmIndic.width(), 3720);
    ASSERT_EQ(fakes.mixer.placements.size(), 1);
    const MixerControlPlacement &placed = fakes.mixer.placements[0];
    EXPECT_EQ(placed.channelStripWidth, 3630);
    EXPECT_EQ(placed.sliMC0Width, 1755);
    EXPECT_EQ(placed.masterVisible[2], true) << "master item 7";
    EXPECT_EQ(placed.masterVisible[0], true) << "master item 5";
    EXPECT_EQ(fakes.log.calls, QStringList({"DataGrid Form_Resize", "grdDataGrid_Refresh"}));

    // Enlarged, the mixer is its master section: the strips and the panel below them go,
    // and come back with the normal layout.
    for (const bool enlarged : {true, false}) {
        Settings::instance().display.KaraokeEnlarged = enlarged;
        ArrangeWindows();
        ASSERT_FALSE(fakes.mixer.placements.isEmpty());
        EXPECT_EQ(fakes.mixer.placements.last().channelStripsVisible, !enlarged);
    }
}
