#include "support/PlayerHarness.h"

#include "RecordingMidiEngine.h"
#include "core/CoreState.h"
#include "playback/markers/MarkerList.h"
#include "playback/markers/MarkerStrip.h"
#include "playback/player/EventPump.h"
#include "playback/player/PlayerTimers.h"
#include "support/SmfWriter.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The player over the engine on a virtual clock, with the marker song's helpers.
struct MarkerHarness : PlayerHarness {
    using PlayerHarness::PlayerHarness;

    // The keys of the note-ons sent since the capture was last cleared, with their times
    // counted from `fromMs`.
    QList<QPair<int, qint64>> notesSince(qint64 fromMs)
    {
        QList<QPair<int, qint64>> notes;
        for (const Note &n : notesOut())
            notes.append({n.key, n.sentMs - fromMs});
        return notes;
    }
    QList<int> keysSince()
    {
        QList<int> keys;
        for (const Note &n : notesOut())
            keys << n.key;
        return keys;
    }
    // Plays the marker song until every marker may be jumped to.
    void playMarkerSong();
    MarkerList &markers() { return player.markerList(); }
};

// Ten seconds of notes, one every 250 ms whose key tells its time (36 + t / 250), and the
// markers "Verse 1" to "Verse 4" at 2, 4, 6 and 8 s.
constexpr int KeyAt0 = 36;
int keyAt(qint64 ms)
{
    return KeyAt0 + int(ms / 250);
}

QByteArray markerSong()
{
    SmfWriter w(1, 500); // a tick is a millisecond
    w.addTrack().tempo(0, 500000).timeSignature(0, 4, 4);
    SmfTrack &notes = w.addTrack();
    for (int i = 0; i < 40; ++i)
        notes.noteOn(i == 0 ? 0 : 150, 0, KeyAt0 + i, 100).noteOff(100, 0, KeyAt0 + i);
    SmfTrack &marks = w.addTrack();
    for (int k = 1; k <= 4; ++k)
        marks.marker(2000, QByteArray("verse ") + QByteArray::number(k));
    return w.toBytes();
}

void MarkerHarness::playMarkerSong()
{
    play(writeSong("markers.mid", markerSong()), "Markers");
    runFor(1000);
    ASSERT_TRUE(sharedState().player.Playing);
    ASSERT_EQ(markers().LastMarker(), 4);
    for (int k = 1; k <= 4; ++k)
        ASSERT_TRUE(markers().canJumpTo(k)) << k;
}

} // namespace

TEST(MarkerJump, AJumpWhilePlayingPlaysOnFromTheMarker)
{
    MarkerHarness h;
    h.playMarkerSong();
    h.engine.capture().clear();
    h.handler.calls.clear();
    const qint64 t0 = h.timers.nowMs();
    h.player.GoToMarker(2);
    EXPECT_EQ(h.lyrics.relocations, QList<qint32>{4000});
    h.runFor(600);

    const auto notes = h.notesSince(t0);
    ASSERT_EQ(notes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(notes[i].first, keyAt(4000 + 250 * i));
        EXPECT_NEAR(notes[i].second, 250 * i, 2);
    }
    EXPECT_EQ(h.player.MidiOutput1().State(), 2);
    EXPECT_FALSE(sharedState().player.Paused);
    // The pump goes on from the first record at the marker's time.
    ASSERT_FALSE(h.handler.calls.isEmpty());
    const qint32 first = h.handler.calls.first().index;
    EXPECT_EQ(h.song.Table.at(first).Time, 4000);
    EXPECT_LT(h.song.Table.at(first - 1).Time, 4000);
    EXPECT_EQ(h.markers().CurrentMarker, 2);
    EXPECT_TRUE(h.markers().button(2).highlighted);
}

TEST(MarkerJump, AJumpWhilePausedStaysPausedAndPlayStartsAtTheMarker)
{
    MarkerHarness h;
    h.playMarkerSong();
    h.player.cmdPause_Click();
    h.runFor(100);
    h.engine.capture().clear();
    h.player.GoToMarker(3);
    h.runFor(2000);
    EXPECT_TRUE(h.keysSince().isEmpty());
    EXPECT_TRUE(sharedState().player.Paused);

    const qint64 t0 = h.timers.nowMs();
    h.player.cmdPlay_Click();
    h.runFor(300);
    const auto notes = h.notesSince(t0);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[0].first, keyAt(6000));
    EXPECT_NEAR(notes[0].second, 0, 2);
}

TEST(MarkerJump, ClicksThatCannotJumpBeepAndChangeNothing)
{
    MarkerHarness h;
    h.playMarkerSong();
    h.player.GoToMarker(1);
    h.runFor(100);
    const qint32 start = h.player.playState().OutputStartTime;

    struct Case {
        const char *what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the position marker before it is set", [&] { h.player.GoToMarker(0); }},
        {"a marker beyond the last", [&] { h.player.GoToMarker(9); }},
        {"a marker not yet queued",
         [&] {
             h.markers().AddMarker("late", 9, 1, 9500, -1);
             h.player.GoToMarker(5);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int beeps = h.beeper.count;
        c.act();
        EXPECT_EQ(h.beeper.count, beeps + 1);
        EXPECT_EQ(h.player.playState().OutputStartTime, start);
        EXPECT_EQ(h.markers().CurrentMarker, 1);
        EXPECT_EQ(h.player.MidiOutput1().State(), 2);
    }

    // A click while a jump runs beeps; the jump goes on to its own marker.
    h.lyrics.onRelocate = [&](qint32) { h.window.picMarker->cmdMarker[1]->click(); };
    const int beeps = h.beeper.count;
    h.player.GoToMarker(3);
    EXPECT_EQ(h.beeper.count, beeps + 1);
    EXPECT_EQ(h.player.playState().OutputStartTime, 6000);
    EXPECT_EQ(h.markers().CurrentMarker, 3);
}

TEST(MarkerJump, TheIndexButtonJumpsToThePositionMarker)
{
    MarkerHarness h;
    h.playMarkerSong();
    h.markers().AddMarker("4:1", 4, 1, 3500, 0);
    h.engine.capture().clear();
    h.window.picMarker->cmdMarker[0]->click();
    h.runFor(10);
    EXPECT_EQ(h.player.playState().OutputStartTime, 3500);
    EXPECT_EQ(h.keysSince().value(0), keyAt(3500));
    EXPECT_GE(h.core.focusMoves, 1); // a mouse click gives the keyboard back
}

TEST(MarkerJump, TheSectionLoopRepeatsUpToTheNextMarker)
{
    for (bool callback : {true, false}) {
        SCOPED_TRACE(callback ? "callback timing" : "timer timing");
        MarkerHarness h(callback);
        h.playMarkerSong();
        h.engine.capture().clear();
        h.player.GoToMarker(3);
        h.window.chkLoop->click();
        ASSERT_TRUE(h.markers().loopOn());
        ASSERT_EQ(h.markers().LoopMarker, 3);
        h.runFor(4400);

        // Marker 3's own notice does nothing; marker 4's jumps back, twice over.
        const QList<int> keys = h.keysSince();
        const int back = int(keys.indexOf(keyAt(6000), 1));
        ASSERT_GT(back, 0);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(keys.value(i), keyAt(6000 + 250 * i)) << i;
        EXPECT_GE(keys.count(keyAt(6000)), 3);
        EXPECT_LE(*std::max_element(keys.begin(), keys.end()), keyAt(8000));
        EXPECT_TRUE(h.markers().loopOn());
        EXPECT_EQ(h.markers().LoopMarker, 3);
        EXPECT_EQ(h.window.chkLoop->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));

        // A jump to another marker ends the loop.
        h.player.GoToMarker(1);
        EXPECT_FALSE(h.markers().loopOn());
        EXPECT_FALSE(h.window.chkLoop->isChecked());
        EXPECT_EQ(h.window.chkLoop->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
        h.engine.capture().clear();
        h.runFor(2600);
        EXPECT_TRUE(h.keysSince().contains(keyAt(4250)));
    }
}

TEST(MarkerJump, AMarkerNoticeCarriesTheWholeMarkerNumber)
{
    for (bool callback : {true, false}) {
        SCOPED_TRACE(callback ? "callback timing" : "timer timing");
        PlayerHarness h(callback);
        RecordingMidiEngine engine;
        installMidiEngine(&engine);
        fillTable(h.song, {{0}, {100, 0xFF, 0x06, 259 & 0xFF}, {200}});
        h.song.Table.at(2).Line = 259;
        h.song.PumpIndex = 1;
        sharedState().player.Playing = true;
        h.player.playState().EngineMarkerCode = 1;

        // The engine's notice holds the low byte; its tag came just before it.
        h.player.MidiEngineCallback(2);
        h.player.MidiEngineCallback(-3);
        if (callback) {
            EXPECT_EQ(h.player.playState().EngineMarkerCode, -259);
        } else {
            EXPECT_EQ(h.player.playState().EngineMarkerCode, 1);
            EXPECT_FALSE(h.player.timers().TimerMarker->isActive());
            // Timer timing: the pump raises the notice as it hands the marker out.
            engine.positionValue = 150;
            h.player.eventPump().MidiTimerTick();
            EXPECT_EQ(h.player.playState().EngineMarkerCode, -259);
        }
        EXPECT_TRUE(h.player.timers().TimerMarker->isActive());
        installMidiEngine(&h.engine.engine);
    }
}

TEST(MarkerJump, OnlyANoticeOfAnotherMarkerEndsTheLoopSection)
{
    struct Case {
        qint32 code;
        bool jumpsBack;
    };
    const Case cases[] = {{-3, false}, {-4, true}, {-259, true}, {-(259 & 0xFF), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        MarkerHarness h;
        h.playMarkerSong();
        h.player.GoToMarker(3);
        h.window.chkLoop->click();
        h.player.GoToMarker(3); // the loop marker itself: the loop stays on
        h.runFor(20);           // the pump hands out the loop marker's own record
        ASSERT_TRUE(h.markers().loopOn());
        h.player.playState().OutputStartTime = 0;
        h.player.playState().EngineMarkerCode = c.code;
        h.player.timers().TimerMarker->start(PlayerTimers::MarkerInterval);
        h.runFor(10);
        EXPECT_EQ(h.player.playState().OutputStartTime, c.jumpsBack ? 6000 : 0);
        EXPECT_TRUE(h.markers().loopOn());
        EXPECT_EQ(h.markers().LoopMarker, 3);
    }
}
