/*
 * Tests BuildSettings::current, which gathers the profile in Settings, the shared player state and
 * the channel mixer into one value. The song book fake decides whether the line builder marks
 * chord cuts.
 */
#include "playback/builder/BuildSettings.h"
#include "core/Settings.h"
#include "core/neighbours/SharedState.h"

#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakeSongBook.h"

#include <gtest/gtest.h>

TEST(BuildSettings, TakesTheProfileTheMixerAndThePlayerAsTheyAreNow)
{
    FakeNeighbours fakes;
    // Settings and sharedState are process-wide, so their values are saved here and put back at
    // the end for later tests.
    const SettingsValues savedSettings = Settings::instance().values();
    const SharedState savedShared = sharedState();
    Settings &s = Settings::instance();
    s.display.DefaultLyric = 2;
    s.player.SysExOut = true;
    s.player.SysExWBOut = false;
    s.player.TurboStart = false;
    s.display.LineBreakTime = 1500;
    s.display.CompleteReformat = false;
    sharedState().player.ScanMode = true;
    fakes.channels.setMelodyChannel(3);
    // The first list of the master controllers becomes leadInRules().ControllerNumbers.
    fakes.channels.setMasterControllers({{7, 10, 93, 91, 74}, {}, {}});

    const BuildSettings b = BuildSettings::current(s);
    EXPECT_EQ(b.DefaultLyric, 2);
    EXPECT_TRUE(b.SysExOut);
    EXPECT_FALSE(b.SysExWBOut);
    EXPECT_FALSE(b.leadInRules().TurboStart);
    EXPECT_EQ(b.Lines.LineBreakTime, 1500);
    EXPECT_FALSE(b.Lines.CompleteReformat);
    EXPECT_TRUE(b.ScanMode);
    EXPECT_EQ(b.SongMelodyChannel, 3);
    EXPECT_EQ(b.leadInRules().ControllerNumbers, QList<int>({7, 10, 93, 91, 74}));

    Settings::instance().assign(savedSettings);
    sharedState() = savedShared;
}

TEST(BuildSettings, LineBuilderMarksCutsOnlyWhileTheSongBookCollects)
{
    FakeNeighbours fakes;
    // ChordPrinting follows the song book's collecting flag both ways.
    for (const bool collecting : {true, false}) {
        fakes.songBook.on = collecting;
        EXPECT_EQ(BuildSettings::current(Settings::instance()).Lines.ChordPrinting, collecting);
    }
}
