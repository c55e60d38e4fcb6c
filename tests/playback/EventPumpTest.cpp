#include "support/PlayerHarness.h"

#include "RecordingMidiEngine.h"
#include "playback/markers/MarkerList.h"
#include "playback/player/EventPump.h"
#include "playback/player/PlayerTimers.h"
#include "support/SmfWriter.h"

#include <gtest/gtest.h>

#include <ostream>

// A tick wakes again when the next record the handler needs is due, counted from where the song
// stands, at the song's tempo: a tick that comes early (its record not yet due) or late, or a
// record that follows closely on another, each keeps the record to its time; at most 200 ms.
TEST(EventPump, TheNextTickComesWhenTheNextRecordThatMattersIsDue)
{
    struct Case {
        const char *road;
        qint32 position; // where the engine stands at the tick, ms
        qint32 next;     // the time of the next record that matters
        int tempo;       // the mixer's tempo change
        int interval;
        qint32 pumpIndex = 1; // the next record to hand out
    };
    const Case cases[] = {
        {"a record a second on", 0, 1000, 0, 200},
        {"a record 15 ms on", 0, 15, 0, 15},
        {"a record 100 ms on", 0, 100, 0, 100},
        {"a late tick: from the position, not the record handed out", 40, 100, 0, 60},
        {"an early tick: nothing due yet", 95, 100, 0, 5, 4},
        {"a faster tempo", 0, 100, 50, 75},
        {"a slower tempo", 0, 100, -50, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        PlayerHarness h;
        RecordingMidiEngine engine;
        installMidiEngine(&engine);
        engine.positionValue = c.position;
        // A pitch bend and an unlisted controller in between do not count.
        fillTable(h.song, {{0, 0x90, 60, 100},
                           {1, 0xE0, 0, 64},
                           {2, 0xB0, 1, 10},
                           {c.next, 0x80, 60, 0},
                           {c.next + 1000, 0x90, 60, 0}});
        h.song.TableComplete = true;
        h.song.TempoPercent = c.tempo;
        h.song.PumpIndex = c.pumpIndex;
        sharedState().player.Playing = true;
        sharedState().player.CurrentFileType = 1;
        h.player.eventPump().MidiTimerTick();
        EXPECT_EQ(h.player.timers().Timer2->interval(), c.interval);
        EXPECT_TRUE(h.player.timers().Timer2->isActive());
        installMidiEngine(&h.engine.engine);
    }
}

TEST(EventPump, OnlyTheFirstOfSeveralRecordsAtThePositionIsDue)
{
    PlayerHarness h;
    RecordingMidiEngine engine;
    installMidiEngine(&engine);
    engine.positionValue = 100;
    fillTable(h.song, {{50}, {100}, {100}, {100}, {200}});
    h.song.PumpIndex = 1;
    sharedState().player.Playing = true;
    EventPump &pump = h.player.eventPump();
    pump.MidiTimerTick();
    EXPECT_EQ(h.handler.indices(), (QList<qint32>{1, 2}));
    pump.MidiTimerTick();
    EXPECT_EQ(h.handler.indices(), (QList<qint32>{1, 2, 3}));
    engine.positionValue = 150; // a position between two times: everything before is due
    pump.MidiTimerTick();
    EXPECT_EQ(h.handler.indices(), (QList<qint32>{1, 2, 3, 4}));
    installMidiEngine(&h.engine.engine);
}

namespace {
// A song with notes, lyrics, a program change, listed and unlisted controllers and pitch
// bends over several beats and bars.
QByteArray mixedSong()
{
    SmfWriter w(1, 500); // a tick is a millisecond
    w.addTrack().tempo(0, 500000).timeSignature(0, 4, 4);
    SmfTrack &t = w.addTrack();
    t.programChange(0, 0, 5);
    for (int i = 0; i < 24; ++i) {
        t.noteOn(i == 0 ? 0 : 50, 0, 60 + i % 12, 100);
        t.controlChange(40, 0, 1, i);   // modulation: not dispatchable
        t.pitchBend(40, 0, 8192 + i);   // not dispatchable
        t.controlChange(40, 0, 7, 100); // volume: listed
        t.lyric(30, "la");
        t.noteOff(50, 0, 60 + i % 12);
    }
    return w.toBytes();
}

// A record as the pump's handler sees it.
struct Dispatched {
    qint32 time;
    quint8 status;
    quint8 data1;
    bool operator==(const Dispatched &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Dispatched &r)
{
    return out << '{' << r.time << ", 0x" << std::hex << int(r.status) << ", " << std::dec
               << int(r.data1) << '}';
}

// What the pump hands out of mixedSong(), in order: the tempo, the time signature and the
// program change at the start, then every 250 ms the note, its volume (a listed master
// controller), the syllable and the note's end; never the modulation (a controller nobody
// listed) or a pitch bend. The last note's end at 5,950 ms is the song's last record, which
// neither mode hands out (the song ends there).
QList<Dispatched> handedOutOfMixedSong()
{
    QList<Dispatched> records = {{0, 0xFF, 0x51}, {0, 0xFF, 0x58}, {0, 0xC0, 5}};
    for (qint32 at = 0; at < 24 * 250; at += 250) {
        const quint8 note = quint8(60 + at / 250 % 12);
        records += {{at, 0x90, note}, {at + 120, 0xB0, 7}, {at + 150, 0xFF, 0x05}};
        if (at + 200 < 5950)
            records += {at + 200, 0x80, note};
    }
    return records;
}

// Checks the dispatch of mixedSong(): in order, once each, never early, and each record
// handedOutOfMixedSong() lists.
void checkDispatch(PlayerHarness &h)
{
    const SongTable &table = h.song.Table;
    const QList<RecordingSongEvents::Call> calls = h.handler.calls;
    ASSERT_FALSE(calls.isEmpty());
    qint32 last = 0;
    QList<Dispatched> got;
    for (const auto &c : calls) {
        EXPECT_GT(c.index, last) << "out of order or twice";
        last = c.index;
        const SongEvent &r = table.at(c.index);
        EXPECT_GE(c.position, r.Time) << "handed out early: " << c.index;
        got += {r.Time, r.Status, r.Data1};
    }
    EXPECT_EQ(got, handedOutOfMixedSong());
}
} // namespace

TEST(EventPump, EveryRecordIsHandedOutOnceInOrderInTimerMode)
{
    PlayerHarness h(false);
    h.play(h.writeSong("mixed.mid", mixedSong()));
    h.runFor(6000);
    checkDispatch(h);
    EXPECT_EQ(sharedState().player.CurrentFileType, 0); // ended by StopSong
}

TEST(EventPump, EveryDispatchableRecordIsHandedOutOnceInOrderInCallbackMode)
{
    PlayerHarness h(true);
    h.play(h.writeSong("mixed.mid", mixedSong()));
    h.runFor(6000);
    checkDispatch(h);
    EXPECT_EQ(sharedState().player.CurrentFileType, 0);
}

TEST(EventPump, TheEndPlaysTheNextSongStopsOrLoopsOn)
{
    struct Case {
        bool kAll, loop;
        QList<int> shortcuts;
        bool stopped;
    };
    const Case cases[] = {{false, false, {}, true},
                          {true, false, {'N'}, false},
                          {true, true, {}, false},
                          {false, true, {}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("all %1 loop %2").arg(c.kAll).arg(c.loop).toStdString());
        PlayerHarness h;
        SmfWriter w(0, 500);
        w.addTrack().noteOn(0, 0, 60, 100).noteOff(300, 0, 60);
        h.play(h.writeSong("short.mid", w.toBytes()));
        sharedState().player.KAllMode = c.kAll;
        h.player.markerList().setLoop(c.loop);
        h.runFor(1500);
        EXPECT_EQ(h.core.shortcuts, c.shortcuts);
        EXPECT_EQ(sharedState().player.CurrentFileType == 0, c.stopped);
    }
}

TEST(EventPump, AMarkerNoticeArmsTheMarkerTimer)
{
    PlayerHarness h(true);
    h.player.playState().EngineMarkerCode = -5;
    h.player.MidiEngineCallback(0);
    EXPECT_EQ(h.player.playState().EngineMarkerCode, 0);
    EXPECT_TRUE(h.player.timers().TimerMarker->isActive());
    EXPECT_FALSE(h.player.timers().Timer3->isActive());
    h.player.MidiEngineCallback(7);
    EXPECT_EQ(h.player.playState().PumpDueIndex, 7);
    EXPECT_TRUE(h.player.timers().Timer3->isActive());
}

TEST(EventPump, TheSongDoesNotEndWhileItsTableIsStillBeingBuilt)
{
    for (bool callbackMode : {false, true}) {
        SCOPED_TRACE(callbackMode);
        PlayerHarness h(callbackMode);
        RecordingMidiEngine engine;
        installMidiEngine(&engine);
        engine.positionValue = 5000;
        fillTable(h.song, {{0}, {100}, {200}});
        h.song.TableComplete = false;
        h.song.PumpIndex = 4;
        h.player.playState().PumpDueIndex = 3;
        sharedState().player.Playing = true;
        sharedState().player.CurrentFileType = 1;
        EventPump &pump = h.player.eventPump();
        if (callbackMode)
            pump.TableTimerTick();
        else
            pump.MidiTimerTick();
        EXPECT_EQ(sharedState().player.CurrentFileType, 1);
        EXPECT_EQ(h.player.timers().Timer2->isActive(), !callbackMode);
        EXPECT_FALSE(h.player.playState().PumpBusy);
        h.song.TableComplete = true; // now the same tick ends the song
        if (callbackMode)
            pump.TableTimerTick();
        else
            pump.MidiTimerTick();
        EXPECT_EQ(sharedState().player.CurrentFileType, 0);
        installMidiEngine(&h.engine.engine);
    }
}

TEST(EventPump, ACallbackTickDroppedWhileTheTableTickRunsIsMadeUp)
{
    PlayerHarness h(true);
    h.timers.setCallbackCostMs(1); // each step takes a millisecond: the callbacks come between
    fillTable(h.song, {{0}, {10}, {20}, {30}, {40}});
    h.song.TableComplete = true;
    h.song.PumpIndex = 1;
    sharedState().player.Playing = true;
    sharedState().player.CurrentFileType = 1;
    EventPump &pump = h.player.eventPump();
    pump.budget().setRecords(1); // the tick yields after every record
    pump.MidiEngineCallback(3);
    h.timers.runUntil(h.now() + PlayerTimers::Timer3Interval); // hands out record 1, yields
    ASSERT_TRUE(h.player.playState().PumpBusy);
    // The last record's callback: its Timer3 tick comes while the pump is busy and is
    // dropped. The busy tick hands out up to it; only another tick can find the song's end.
    pump.MidiEngineCallback(5);
    h.timers.runUntil(h.now() + 50);
    EXPECT_EQ(h.handler.indices(), (QList<qint32>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(h.player.playState().PumpBusy);
    EXPECT_EQ(sharedState().player.CurrentFileType, 0); // the song ended: StopSong
}
