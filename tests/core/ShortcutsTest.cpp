/*
 * Tests ExecuteShortcut by typing characters through the shared fixture. Each character is looked
 * up in the key table in Settings display ShortCuts, and the command at that position runs against
 * the fakes. The tests then read the fakes' call log, the beep count, the channel values and
 * coreState(). Groups cover the up/down value keys and their limits, markers, the
 * ShortcutInProgress guard during a fade-out, next song in the queue, database and file views,
 * fade out, drums-and-bass solo, and a parameterised table of the remaining positions.
 */
#include "ShortcutFixture.h"

#include "core/CoreState.h"

#include <QChar>

#include <functional>
#include <string>

namespace {

using Shortcuts = ShortcutTest;

// --- keys with a value ---------------------------------------------------------------------

TEST_F(Shortcuts, UpDownKeysStepWithinTheirRangeAndRedrawTheSongScreen)
{
    struct Case {
        const char *key;
        const char *control; // tempo, key or master
        int start;
        int expected;
    };
    // Limits and steps from the cases: tempo moves by 1 within -100..100, key by 1 within -12..12,
    // and master by 4 within 0..127, clamped at the ends (125 + 4 gives 127, 2 - 4 gives 0). The
    // only call each key makes is to redraw the song screen.
    const Case cases[] = {
        {"T", "tempo", 99, 100}, {"T", "tempo", 100, 100},  {"t", "tempo", -100, -100},
        {"t", "tempo", 5, 4},    {"K", "key", 12, 12},      {"K", "key", 0, 1},
        {"k", "key", -11, -12},  {"V", "master", 125, 127}, {"V", "master", 100, 104},
        {"v", "master", 2, 0},
    };
    for (const Case &c : cases) {
        const QString control = QString::fromLatin1(c.control);
        // Binds a reference to the fake value the case names, so one loop covers all three
        // controls.
        int &value = control == "tempo" ? fakes.channels.tempoPercent
                     : control == "key" ? fakes.channels.semitones
                                        : fakes.channels.master;
        value = c.start;
        clearCalls();
        press(QString::fromLatin1(c.key));
        EXPECT_EQ(value, c.expected) << c.key << " from " << c.start;
        EXPECT_EQ(calls(), QStringList({"ShowSongScreen"})) << c.key;
    }
}

TEST_F(Shortcuts, LyricSizeKeysClickTheFontButtonsOnlyWhileEnabled)
{
    // Upper-case 'C' clicks the larger-font button and lower-case 'c' the smaller one. A disabled
    // button is not clicked.
    press("Cc");
    EXPECT_EQ(calls(), QStringList({"cmdCharP_Click", "cmdCharM_Click"}));

    clearCalls();
    fakes.lyrics.charPEnabled = false;
    fakes.lyrics.charMEnabled = false;
    press("Cc");
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(Shortcuts, DigitsJumpToTheirMarkerOneKeyAtATime)
{
    // Each digit jumps to its own marker; "120" is three jumps, not the number 120.
    press("120");
    EXPECT_EQ(calls(), QStringList({"GoToMarker(1)", "GoToMarker(2)", "GoToMarker(0)"}));
}

TEST_F(Shortcuts, AKeyThatNoPositionHoldsChangesNothing)
{
    fakes.channels.tempoPercent = 3;
    fakes.channels.master = 90;
    // Unmapped characters make no call and no beep, change no value and leave the guard clear.
    press("xX!");
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(beeper.count, 0);
    EXPECT_EQ(fakes.channels.tempoPercent, 3);
    EXPECT_EQ(fakes.channels.master, 90);
    EXPECT_FALSE(coreState().ShortcutInProgress);
}

TEST_F(Shortcuts, AChangedTableMovesTheCommandToTheNewLetter)
{
    // ShortcutPosition values are 1-based, hence the - 1 to reach the string index.
    Settings::instance().display.ShortCuts.replace(ShortcutPosition::Tempo - 1, 1, QChar('J'));
    press("J");
    EXPECT_EQ(fakes.channels.tempoPercent, 1);
    press("T");
    EXPECT_EQ(fakes.channels.tempoPercent, 1);
}

// --- the in-progress guard -----------------------------------------------------------------

// A media song whose fade-out lets one key through while it runs.
class ShortcutGuard : public ShortcutTest {
protected:
    ShortcutGuard()
    {
        // File type 2 with a length of 10000 makes 'O' call FadeOut(10000), since the media
        // position starts at 0 here.
        player.CurrentFileType = 2;
        player.Mp3Length = 10000;
    }
    // Presses 'O' and, from inside the fake's fade-out hook, sends code as a second key while the
    // guard is set. std::exchange lets the hook act only on its first call, so a nested fade-out
    // cannot recurse. The hook is cleared afterwards.
    void fadeOutLettingThrough(int code)
    {
        bool letThrough = false;
        fakes.channels.onFadeOut = [code, &letThrough] {
            if (std::exchange(letThrough, true))
                return;
            EXPECT_TRUE(coreState().ShortcutInProgress);
            ExecuteShortcut(code);
        };
        press("O");
        fakes.channels.onFadeOut = nullptr;
    }
};

TEST_F(ShortcutGuard, KeysThatWouldStartASecondTransportActionAreDroppedDuringAFadeOut)
{
    fakes.channels.semitones = 0;
    // 'O', 'N', 'K', 'F', 'W' and code 1 are all dropped during the fade-out. Only the outer
    // FadeOut is logged, the key stays at 0 although 'K' would raise it, and the guard is cleared
    // once 'O' returns.
    for (int code : {int('O'), int('N'), int('K'), int('F'), int('W'), 1}) {
        clearCalls();
        fadeOutLettingThrough(code);
        EXPECT_EQ(calls(), QStringList({"FadeOut(10000)"})) << code;
        EXPECT_EQ(fakes.channels.semitones, 0);
        EXPECT_FALSE(coreState().ShortcutInProgress);
    }
}

TEST_F(ShortcutGuard, LowerCaseNextSongAndCode2RunTheNextSongNested)
{
    // Unlike upper-case 'N', lower-case 'n' and code 2 run the next song inside the fade-out;
    // RestoreMasterVolume is the first step of the next song.
    for (int code : {int('n'), 2}) {
        clearCalls();
        fadeOutLettingThrough(code);
        EXPECT_EQ(calls(), QStringList({"FadeOut(10000)", "RestoreMasterVolume"})) << code;
    }
}

TEST_F(ShortcutGuard, Code2RunsEvenWhileAnotherCommandRuns)
{
    coreState().ShortcutInProgress = true;
    // Code 2 runs even though the guard is already set.
    ExecuteShortcut(2);
    EXPECT_EQ(calls(), QStringList({"RestoreMasterVolume"}));
}

TEST_F(ShortcutGuard, ARefusedNameNormaliserLeavesTheFlagClearedSoFadeOutStillRuns)
{
    // A database name with the file view showing makes 'G' beep and do nothing. The guard must
    // still be cleared, or the following 'O' would be dropped.
    library.DatabaseName = "songs.zdb";
    fakes.library.dbView = 0;
    press("G");
    EXPECT_EQ(beeper.count, 1);
    EXPECT_FALSE(coreState().ShortcutInProgress);
    press("O");
    EXPECT_EQ(calls(), QStringList({"FadeOut(10000)"}));
}

// --- next song -----------------------------------------------------------------------------

TEST_F(Shortcuts, NextSongRestoresTheVolumeFirstAndPlaysToTheEnd)
{
    struct Case {
        const char *name;
        bool queueTicked;
        int queueRows;
        // 0 is the file view and 1 the database view; records and position describe the grid, and
        // items and selected describe the file list.
        int view; // optDBFile
        long records, position;
        int items, selected;
        bool playing, randomMode;
        double r;
        QStringList calls; // after RestoreMasterVolume
        int beeps;
    };
    // The random cases agree with picking int(r × n) + 1: 0.7 × 3 rows gives 3, 0.5 × 4 records
    // gives Move(3) from record 1 to record 4, and 0.9999 × 5 items gives 5. With 0.99 × 4,
    // Move(4) passes the end, so the grid returns to the first record. In order, the last record
    // and the last selected file wrap to the first. An empty database stops the song and beeps,
    // and a file list with no selection does nothing after restoring the volume.
    const Case cases[] = {
        {"queue in order",
         true,
         3,
         0,
         0,
         1,
         5,
         2,
         true,
         false,
         0,
         {"LoadSelectedSongFile", "PlayBooking(1)"},
         0},
        {"queue at random", true, 3, 0, 0, 1, 5, 2, true, true, 0.7, {"PlayBooking(3)"}, 0},
        {"queue unticked",
         false,
         3,
         0,
         0,
         1,
         5,
         2,
         false,
         false,
         0,
         {"SelectListItem(3)", "ListView1_DblClick @3", "ListView1_EnsureVisible",
          "ListView1_SetFocus"},
         0},
        {"database, last record",
         false,
         0,
         1,
         4,
         4,
         0,
         0,
         false,
         false,
         0,
         {"MoveNext", "MoveFirst", "grdDataGrid_DblClick @1"},
         0},
        {"database, at random",
         false,
         0,
         1,
         4,
         2,
         0,
         0,
         false,
         true,
         0.5,
         {"MoveFirst", "Move(3)", "grdDataGrid_DblClick @4"},
         0},
        {"database, random pick past the end",
         false,
         0,
         1,
         4,
         2,
         0,
         0,
         false,
         true,
         0.99,
         {"MoveFirst", "Move(4)", "MoveFirst", "grdDataGrid_DblClick @1"},
         0},
        {"database, empty",
         false,
         0,
         1,
         0,
         0,
         0,
         0,
         false,
         false,
         0,
         {"MoveNext", "MoveFirst", "StopSong", "MoveLast"},
         1},
        {"files, the last selected",
         false,
         0,
         0,
         0,
         1,
         5,
         5,
         false,
         false,
         0,
         {"SelectListItem(1)", "ListView1_DblClick @1", "ListView1_EnsureVisible",
          "ListView1_SetFocus"},
         0},
        {"files, at random",
         false,
         0,
         0,
         0,
         1,
         5,
         2,
         false,
         true,
         0.9999,
         {"SelectListItem(5)", "ListView1_DblClick @5", "ListView1_EnsureVisible",
          "ListView1_SetFocus"},
         0},
        {"files, none selected", false, 0, 0, 0, 1, 5, 0, true, false, 0, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fakes.library.bookingTicked = c.queueTicked ? 1 : 0;
        fakes.library.queueRows = c.queueRows;
        fakes.library.dbView = c.view;
        fakes.library.records.count = c.records;
        fakes.library.records.position = c.position;
        fakes.library.listCount = c.items;
        fakes.library.listSelected = c.selected;
        player.Playing = c.playing;
        player.RandomMode = c.randomMode;
        // Preset to 30 so the expected 99999 shows that the command wrote it.
        fakes.player.scanStopTime = 30;
        // One scripted number per case; any further draw returns 0.
        random.numbers = {c.r};
        const int beepsBefore = beeper.count;
        clearCalls();

        press("N");
        EXPECT_EQ(calls(), QStringList({"RestoreMasterVolume"}) + c.calls);
        EXPECT_EQ(fakes.player.scanStopTime, 99999);
        EXPECT_EQ(beeper.count - beepsBefore, c.beeps);
    }
}

TEST_F(Shortcuts, NextSongInTheDatabaseViewClearsTheHighlightedRow)
{
    // In the database view, next song resets the highlighted lyric row to 0.
    fakes.library.dbView = 1;
    fakes.library.records.count = 3;
    fakes.lyrics.highlightRow = 2;
    press("N");
    EXPECT_EQ(fakes.lyrics.highlightRow, 0);
}

TEST_F(Shortcuts, NextSongInTheFileViewReadsAheadWithWholeListModeOff)
{
    fakes.library.listCount = 5;
    fakes.library.listSelected = 2;
    player.Playing = true;
    // Whole-list mode is off while the next file is read ahead and back on afterwards. The
    // read-ahead happens between the selection and the double-click.
    player.KAllMode = true;
    bool kAllDuringLoad = true;
    fakes.player.onLoadSelectedSongFile = [&] { kAllDuringLoad = player.KAllMode; };

    press("N");
    EXPECT_EQ(calls().mid(0, 4), QStringList({"RestoreMasterVolume", "SelectListItem(3)",
                                              "LoadSelectedSongFile", "ListView1_DblClick @3"}));
    EXPECT_FALSE(kAllDuringLoad);
    EXPECT_TRUE(player.KAllMode);
}

TEST_F(Shortcuts, NextSongLeavesTheFocusAloneWhileTheLyricsFillTheScreen)
{
    fakes.library.listCount = 2;
    fakes.library.listSelected = 1;
    // With the lyrics filling the screen, the new item is only scrolled into view and the list
    // does not take the focus.
    sharedState().lyrics.LyricFullScreen = true;
    press("N");
    EXPECT_FALSE(calls().contains("ListView1_SetFocus"));
    EXPECT_TRUE(calls().contains("ListView1_EnsureVisible"));
}

// --- fade out ------------------------------------------------------------------------------

// A MIDI song with 50 s left after the record the pump handled last.
class ShortcutFadeOut : public ShortcutTest {
protected:
    ShortcutFadeOut()
    {
        // File type 1 makes the fade last for the remaining time the player reports, here 50000
        // ms.
        player.CurrentFileType = 1;
        fakes.player.remainingMs = 50000;
        fakes.library.listCount = 3;
        fakes.library.listSelected = 1;
        fakes.lyrics.highlightRow = 4;
        fakes.player.scanStopTime = 12;
    }
};

TEST_F(ShortcutFadeOut, AMidiSongFadesOverItsRemainingTime)
{
    // The fade-out also clears the highlighted row and sets the scan stop time to 99999.
    press("O");
    EXPECT_EQ(calls(), QStringList({"FadeOut(50000)"}));
    EXPECT_EQ(fakes.lyrics.highlightRow, 0);
    EXPECT_EQ(fakes.player.scanStopTime, 99999);
}

TEST_F(ShortcutFadeOut, WholeListModeReadsTheNextSongAheadThenStartsIt)
{
    // With whole-list mode the next song is loaded before the fade, and it is started afterwards
    // from item 2, the one after the selected item 1.
    player.KAllMode = true;
    press("O");
    EXPECT_EQ(calls().mid(0, 4), QStringList({"LoadSelectedSongFile", "FadeOut(50000)",
                                              "RestoreMasterVolume", "SelectListItem(2)"}));
    EXPECT_FALSE(coreState().ShortcutInProgress);
}

TEST_F(ShortcutFadeOut, APausedSongEndsAfterTheFadeOutTimeWithoutANextSong)
{
    player.KAllMode = true;
    // A paused song fades for the mixer's FadeOutTime of 6 and starts no next song.
    player.Paused = true;
    Settings::instance().mixer.FadeOutTime = 6;
    press("O");
    EXPECT_FALSE(calls().contains("RestoreMasterVolume"));
    EXPECT_EQ(fakes.player.scanStopTime, 6);
}

TEST_F(ShortcutFadeOut, AMediaSongFadesOverWhatIsLeftOfIt)
{
    player.CurrentFileType = 2;
    player.Mp3Length = 180000;
    fakes.player.mpegPosition = 60000;
    // The fade lasts for what is left of the song: 180000 - 60000 = 120000 ms.
    press("O");
    EXPECT_EQ(calls(), QStringList({"FadeOut(120000)"}));
}

TEST_F(ShortcutFadeOut, Code1FadesOutAndPlaysTheSelectedSongOfTheView)
{
    player.KAllMode = true; // no read-ahead on this road
    // Code 1 fades out, then double-clicks the current selection of whichever view is showing,
    // without reading ahead even in whole-list mode.
    ExecuteShortcut(1);
    EXPECT_EQ(calls(), QStringList({"FadeOut(50000)", "ListView1_DblClick @1"}));
    EXPECT_EQ(fakes.lyrics.highlightRow, 0);

    clearCalls();
    fakes.library.dbView = 1;
    ExecuteShortcut(1);
    EXPECT_EQ(calls(), QStringList({"FadeOut(50000)", "grdDataGrid_DblClick @1"}));
}

// --- drums and bass ------------------------------------------------------------------------

TEST_F(Shortcuts, DrumsAndBassSoloMutesEverySoundingChannelButBassAndDrums)
{
    // Channels 0, 1, 3 and 9 are used, channel 3 is the melody and is switched off, and channel 5
    // is the solo channel.
    for (int c : {0, 1, 3, 9})
        fakes.channels.setChannelUsed(c, true);
    fakes.channels.setMelodyChannel(3);
    fakes.channels.setMelodySwitchedOff(true);
    fakes.channels.setSoloChannel(5);
    clearCalls();

    // 'B' first clears the solo (-1), then switches channel 0 off and channels 1 and 9 on, leaving
    // the melody channel untouched. It then sends a mask that holds 0 for channels 0, 1 and 9 and
    // 1 for every other channel.
    press("B");
    QStringList expectedMask;
    for (int c = 0; c < 16; ++c)
        expectedMask << (c == 0 || c == 1 || c == 9 ? "0" : "1");
    EXPECT_EQ(calls(), QStringList({"mMidiOutSolo(-1)", "switchChannel(0,off)",
                                    "switchChannel(1,on)", "switchChannel(9,on)",
                                    "mMidiOutMuted(" + expectedMask.join(',') + ")"}));
    EXPECT_EQ(fakes.channels.soloChannel(), -1);
    EXPECT_TRUE(coreState().DrumsBassSolo);
    EXPECT_FALSE(fakes.channels.channelOn(0));
    EXPECT_TRUE(fakes.channels.channelOn(1));
    EXPECT_TRUE(fakes.channels.channelOn(9));

    clearCalls();
    // 'b' switches channels 0, 1 and 9 back on and clears DrumsBassSolo, with no solo or mask call
    // to the engine.
    press("b");
    EXPECT_EQ(calls(),
              QStringList({"switchChannel(0,on)", "switchChannel(1,on)", "switchChannel(9,on)"}));
    EXPECT_FALSE(coreState().DrumsBassSolo);
    EXPECT_TRUE(fakes.channels.channelOn(0));
}

// --- the other positions -------------------------------------------------------------------

struct PositionCase {
    const char *name;
    const char *keys;
    // Prepares the fakes or shared state before the keys are typed.
    std::function<void(ShortcutTest &)> given;
    QStringList calls;
    int beeps;
};

// Each PositionCase runs with a fresh fixture.
class OtherPositions : public ShortcutTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(OtherPositions, RunTheirCommand)
{
    const PositionCase &c = GetParam();
    c.given(*this);
    press(QString::fromLatin1(c.keys));
    EXPECT_EQ(calls(), c.calls);
    EXPECT_EQ(beeper.count, c.beeps);
    // Whatever the command did, the guard must be clear afterwards.
    EXPECT_FALSE(coreState().ShortcutInProgress);
}

std::function<void(ShortcutTest &)> fileList(int items, int selected)
{
    return [=](ShortcutTest &t) {
        t.fakes.library.listCount = items;
        t.fakes.library.listSelected = selected;
    };
}

// Also switches to the database view, which the grid cases need.
std::function<void(ShortcutTest &)> records(long count, long position)
{
    return [=](ShortcutTest &t) {
        t.fakes.library.dbView = 1;
        t.fakes.library.records.count = count;
        t.fakes.library.records.position = position;
    };
}

// Writes the shared player state directly; the fixture argument is not needed.
std::function<void(ShortcutTest &)> fileType(int type)
{
    return [=](ShortcutTest &) { sharedState().player.CurrentFileType = type; };
}

std::function<void(ShortcutTest &)> disabled(PlayerServices::Button button)
{
    return [=](ShortcutTest &t) { t.fakes.player.enabled[button] = false; };
}

void nothing(ShortcutTest &) {}

// Notable cases: setting an index adds a marker only for a MIDI song, and beeps when nothing is
// loaded. Auto-next in scan mode only redraws. Moving past either end of the list beeps without
// selecting; in the grid it moves back to the last or first record, then beeps. The space bar
// reaches the vocalist when that position is blank. With the fixture's fresh settings, 'E' already
// reaches the vocalist.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, OtherPositions,
    ::testing::Values(
        PositionCase{"SetIndexOfAMidiSong", "I", fileType(1), {"AddMarker 0:0 #0"}, 0},
        PositionCase{"SetIndexOfAMediaSong", "i", fileType(2), {}, 0},
        PositionCase{"SetIndexWithNothingLoaded", "I", fileType(0), {}, 1},
        PositionCase{"NormaliserWithoutADatabase", "G", nothing, {}, 1},
        PositionCase{"Normaliser",
                     "g",
                     [](ShortcutTest &t) {
                         sharedState().library.DatabaseName = "songs.zdb";
                         t.fakes.library.dbView = 1;
                     },
                     {"frmAutName"},
                     0},
        PositionCase{"AutoNext", "A", nothing, {"chKAll=1", "ShowSongScreen"}, 0},
        PositionCase{"AutoNextInScanMode",
                     "a",
                     [](ShortcutTest &) { sharedState().player.ScanMode = true; },
                     {"ShowSongScreen"},
                     0},
        PositionCase{"Scan", "S", nothing, {"chkScan=1", "ShowSongScreen"}, 0},
        PositionCase{"RandomOff",
                     "r",
                     [](ShortcutTest &) { sharedState().player.RandomMode = true; },
                     {"chkRandom=0", "ShowSongScreen"},
                     0},
        PositionCase{"Melody", "M", nothing, {"toggleMelody", "ShowSongScreen"}, 0},
        PositionCase{"ListDown", "+", fileList(3, 2), {"SelectListItem(3)", "ShowSongScreen"}, 0},
        PositionCase{"ListDownAtTheEnd", "+", fileList(3, 3), {"ShowSongScreen"}, 1},
        PositionCase{"ListUp", "-", fileList(3, 2), {"SelectListItem(1)", "ShowSongScreen"}, 0},
        PositionCase{"ListUpAtTheTop", "-", fileList(3, 1), {"ShowSongScreen"}, 1},
        PositionCase{"ListWithoutASelection", "+", fileList(3, 0), {"ShowSongScreen"}, 1},
        PositionCase{"GridDown", "+", records(3, 2), {"MoveNext", "ShowSongScreen"}, 0},
        PositionCase{
            "GridDownAtTheEnd", "+", records(3, 3), {"MoveNext", "MoveLast", "ShowSongScreen"}, 1},
        PositionCase{"GridUpAtTheTop",
                     "-",
                     records(3, 1),
                     {"MovePrevious", "MoveFirst", "ShowSongScreen"},
                     1},
        PositionCase{"WaveSounds", "Q", nothing, {"frmWaveSound"}, 0},
        PositionCase{"FocusInTheFileView", "D", fileList(3, 1), {"ListView1_SetFocus"}, 0},
        PositionCase{"FocusInTheDatabaseView", "d", records(3, 1), {"grdDataGrid_SetFocus"}, 0},
        PositionCase{"BookTheSelectedSong", "Y", nothing, {"BookSong "}, 0},
        PositionCase{"Play", "P", nothing, {"cmdPlay_Click"}, 0},
        PositionCase{"PauseWhilePlayIsDisabled",
                     "p",
                     disabled(PlayerServices::cmdPlay),
                     {"cmdPause_Click"},
                     0},
        PositionCase{"Stop", "H", nothing, {"cmdStop_Click"}, 0},
        PositionCase{"StopWhileDisabled", "h", disabled(PlayerServices::cmdStop), {}, 0},
        PositionCase{"ForwardAndRewind", "FW", nothing, {"cmdForward_Click", "cmdRewind_Click"}, 0},
        PositionCase{"ForwardWhileDisabled", "f", disabled(PlayerServices::cmdForward), {}, 0},
        PositionCase{"VocalistOnTheSpaceBar",
                     " ",
                     [](ShortcutTest &) { ShortcutTest::useTableWithBlankVocalist(); },
                     {"toggleVocalist"},
                     0},
        PositionCase{"VocalistAfterTheStartUpRepair", "E", nothing, {"toggleVocalist"}, 0}),
    [](const ::testing::TestParamInfo<PositionCase> &info) {
        // Google Test builds each test name from this, so every name must contain only letters,
        // digits and underscores.
        return std::string(info.param.name);
    });

TEST_F(Shortcuts, TheLyricKeyTogglesTheKaraokeWindowBetweenMaximizedAndNormal)
{
    // 'L' and 'l' both toggle the karaoke window between maximized and normal; a minimized window
    // is maximized.
    press("L");
    EXPECT_EQ(fakes.lyrics.frmLyric.windowState(), WindowState::Maximized);
    press("l");
    EXPECT_EQ(fakes.lyrics.frmLyric.windowState(), WindowState::Normal);
    fakes.lyrics.frmLyric.setWindowState(WindowState::Minimized);
    press("L");
    EXPECT_EQ(fakes.lyrics.frmLyric.windowState(), WindowState::Maximized);
}

TEST_F(Shortcuts, StopClearsTheHighlightedRow)
{
    fakes.lyrics.highlightRow = 3;
    // Stop resets the highlighted lyric row to 0.
    press("H");
    EXPECT_EQ(fakes.lyrics.highlightRow, 0);
}

} // namespace
