/*
 * Drives MasterFadeOut against a recording FadeOutHost, with a FakeTimerHost on a VirtualClock for
 * time. The host logs every master level it is given and each start and end of the fade. It also
 * keeps how many levels had been set when the song stopped, so the entries after that count are
 * the restore. Each test starts a fade, runs the fake timers to offsets from the start time, then
 * checks the master level, the stop count and whether a step timer is still active.
 */
#include "mixer/MasterFadeOut.h"
#include "support/FakeTimerHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingHost : public FadeOutHost {
public:
    int masterVolume() const override { return master; }
    void setMasterVolume(int value) override
    {
        master = value;
        masters.push_back(value);
    }
    void setFadingOut(bool f) override { fadingSteps.push_back(f); }
    bool scanMode() const override { return scan; }
    bool paused() const override { return isPaused; }
    bool interruptAll() const override { return interrupted; }
    int savedMasterLevel() const override { return saved; }
    void stopSong() override
    {
        ++stops;
        // Keeping the size here splits masters into the fade's steps and the levels set after the
        // stop.
        mastersAtStop = masters.size();
    }

    int master = 100;
    std::vector<bool> fadingSteps; // each start and end the fade announced
    bool scan = false;
    bool isPaused = false;
    bool interrupted = false;
    // A value of -1 means no saved level, so the restore returns to the level the master had
    // before the fade.
    int saved = -1;
    int stops = 0;
    std::size_t mastersAtStop = 0;
    std::vector<int> masters;
};

struct Fixture {
    // Members initialise in declaration order, so the clock exists before the timers that read it,
    // and both exist before the fade that takes them; t0 is read once the timers exist.
    VirtualClock clock;
    FakeTimerHost timers{clock};
    RecordingHost host;
    MasterFadeOut fade{host, timers, clock};
    qint64 t0 = timers.nowMs();

    void at(qint64 ms) { timers.runUntil(t0 + ms); }
    bool stepping() { return timers.activeCount() > 0; }
};

} // namespace

TEST(MasterFadeOut, LowersTheMasterOverTheTimeLeftThenStopsAndRestores)
{
    Fixture f;
    f.fade.start(3000, 4);
    EXPECT_TRUE(f.fade.FadingOut());
    f.at(1500);
    // Halfway through 3000 ms, the master has gone from 100 to 50.
    EXPECT_EQ(f.host.master, 50);
    f.at(2980);
    EXPECT_EQ(f.host.stops, 0);
    // Twenty milliseconds before the end, the master is at 1 and the song still plays.
    EXPECT_EQ(f.host.master, 1);
    f.at(3000);
    EXPECT_FALSE(f.fade.FadingOut());
    EXPECT_EQ(f.host.stops, 1);
    // After the stop: half, then the level before the fade.
    ASSERT_EQ(f.host.masters.size(), f.host.mastersAtStop + 2);
    // Half the restore level comes first, so 100 / 2 = 50.
    EXPECT_EQ(f.host.masters[f.host.mastersAtStop], 50);
    EXPECT_EQ(f.host.master, 100);
    EXPECT_FALSE(f.stepping());
    // The master went down one step at a time, never up.
    for (std::size_t i = 1; i < f.host.mastersAtStop; ++i)
        EXPECT_LT(f.host.masters[i], f.host.masters[i - 1]);
}

TEST(MasterFadeOut, TakesAtMostFadeOutTimeAndStopsAtOnceBelowOneSecond)
{
    Fixture longFade;
    longFade.fade.start(20000, 4);
    // A 20000 ms time left with 4 passed ends at 4000 ms, so 3960 ms is still before the stop.
    longFade.at(3960);
    EXPECT_EQ(longFade.host.stops, 0);
    EXPECT_EQ(longFade.host.master, 1);
    longFade.at(4000);
    EXPECT_EQ(longFade.host.stops, 1);

    Fixture shortFade;
    shortFade.fade.start(500, 4);
    // With 500 ms left, which is below one second, start stops at once and never fades, so only
    // the half and full restore levels are set.
    EXPECT_FALSE(shortFade.fade.FadingOut());
    EXPECT_EQ(shortFade.host.stops, 1);
    EXPECT_EQ(shortFade.host.masters, (std::vector<int>{50, 100}));
}

TEST(MasterFadeOut, AStopPutsBackTheSavedMasterLevel)
{
    Fixture f;
    f.host.saved = 80;
    f.fade.start(999, 4);
    // With 999 ms left the song also stops at once, and the saved 80 replaces the pre-fade 100,
    // giving 40 and then 80.
    EXPECT_EQ(f.host.masters, (std::vector<int>{40, 80}));
}

TEST(MasterFadeOut, PauseScanSwitchOffInterruptOrCancelEndsTheFadeWithTheMasterRestored)
{
    struct Case {
        const char *what;
        std::function<void(Fixture &)> disturb;
        bool scanAtStart;
    };
    const Case cases[] = {
        {"pause", [](Fixture &f) { f.host.isPaused = true; }, false},
        {"scan off", [](Fixture &f) { f.host.scan = false; }, true},
        {"interrupt", [](Fixture &f) { f.host.interrupted = true; }, false},
        {"cancel", [](Fixture &f) { f.fade.cancel(); }, false},
    };
    for (const Case &c : cases) {
        Fixture f;
        // Only the scan-off case begins with scan on, so that turning it off is a change.
        f.host.scan = c.scanAtStart;
        f.fade.start(3000, 4);
        f.at(1000);
        EXPECT_LT(f.host.master, 100) << c.what;
        c.disturb(f);
        f.at(1100);
        EXPECT_FALSE(f.fade.FadingOut()) << c.what;
        EXPECT_EQ(f.host.master, 100) << c.what;
        f.at(5000);
        EXPECT_EQ(f.host.stops, 0) << c.what;
        EXPECT_EQ(f.host.master, 100) << c.what;
    }
}

// The next-song command puts back the level the faded song had saved, then the new song's load
// cancels the fade: that level stands.
TEST(MasterFadeOut, ALevelSetDuringTheFadeStandsWhenTheFadeIsCancelled)
{
    Fixture f;
    f.fade.start(3000, 4);
    f.at(1000);
    // The level is set through the host, as a command would set it, after a second of fading.
    f.host.setMasterVolume(80);
    f.fade.cancel();
    EXPECT_FALSE(f.fade.FadingOut());
    EXPECT_EQ(f.host.master, 80);
    f.at(5000);
    EXPECT_EQ(f.host.stops, 0);
}

TEST(MasterFadeOut, ASecondRequestWhileFadingIsIgnored)
{
    Fixture f;
    f.fade.start(3000, 4);
    f.at(1500);
    // Had this request started, 500 ms would have stopped the song at once; instead the running
    // fade goes on unchanged.
    f.fade.start(500, 4);
    EXPECT_EQ(f.host.stops, 0);
    EXPECT_EQ(f.host.master, 50);
    f.at(3000);
    EXPECT_EQ(f.host.stops, 1);
}

TEST(MasterFadeOut, ScanModeOnThroughoutDoesNotEndTheFade)
{
    Fixture f;
    f.host.scan = true;
    f.fade.start(2000, 4);
    // Scan staying on is no disturbance, so the fade runs its full 2000 ms and stops the song.
    f.at(2000);
    EXPECT_EQ(f.host.stops, 1);
}
