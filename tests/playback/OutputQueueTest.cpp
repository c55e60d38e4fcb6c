/*
 * Checks OutputQueue::OutputSong against a PlayerHarness that has virtual timers and a recording
 * engine. Songs are written straight into the song table with fillTable or AddMsg, or written as a
 * MIDI file and played. The tests then move virtual time forward and inspect what happened. The
 * checks cover how many records one tick queues, which messages are filtered out, when the engine
 * starts or stays stopped, how a later chunk joins a running queue, how a start past the end stops
 * the song, and how engine failures are reported.
 */
#include "RecordingMidiEngine.h"
#include "support/PlayerHarness.h"

#include "playback/player/OutputQueue.h"
#include "playback/player/PlayerTimers.h"
#include "support/SmfWriter.h"

#include <gtest/gtest.h>

namespace {
// Creates `count` note-ons on channel 0 with keys cycling through 40 to 79, ten records per time
// unit: record 25 has time 2 and key 65.
QList<TableRecord> notes(int count)
{
    QList<TableRecord> records;
    for (int i = 0; i < count; ++i)
        records.append({i / 10, 0x90, quint8(40 + i % 40), 100});
    return records;
}

// Returns true if any captured message matches `bytes` exactly, status byte included.
bool sent(PlayerHarness &h, std::vector<std::uint8_t> bytes)
{
    for (const auto &m : h.engine.capture().messages())
        if (m.bytes == bytes)
            return true;
    return false;
}
} // namespace

// 5000 records fit in the first tick, so the engine starts at once. The 5001st record waits for
// the next tick, one OutInterval later, and the start waits with it.
TEST(OutputQueue, FiveThousandRecordsAreOneTickAndOneMoreTakesASecond)
{
    for (int count : {5000, 5001}) {
        SCOPED_TRACE(count);
        PlayerHarness h;
        PlayerTimers &timers = h.player.timers();
        fillTable(h.song, notes(count));
        h.player.outputQueue().OutputSong(1, 0, 0, 2000);
        h.timers.runUntil(h.now()); // the first tick, and the start after it, come at once
        const bool oneTick = count == 5000;
        // OutputIndex ends one past the last queued record. With 5001 records it stops at 5001,
        // which is the record still waiting.
        EXPECT_EQ(h.player.playState().OutputIndex, 5001);
        EXPECT_EQ(sharedState().player.Playing, oneTick);
        EXPECT_EQ(timers.TimerOut->isActive(), !oneTick);
        EXPECT_FALSE(h.player.playState().QueueingEvents);
        if (!oneTick) {
            // One millisecond before the second tick nothing has moved yet.
            h.timers.runUntil(h.now() + PlayerTimers::OutInterval - 1); // the ticks' spacing
            EXPECT_EQ(h.player.playState().OutputIndex, 5001);
            EXPECT_FALSE(sharedState().player.Playing);
            h.timers.runUntil(h.now() + 1);
            EXPECT_EQ(h.player.playState().OutputIndex, 5002);
        }
        EXPECT_TRUE(sharedState().player.Playing);
        EXPECT_EQ(h.player.MidiOutput1().State(), 2);
    }
}

// Controllers 0 and 32 are the MIDI bank selects. Volume (7) and the notes pass either way.
TEST(OutputQueue, BankSelectsOfTheSongAreLeftOutWithNoBank)
{
    for (bool noBank : {true, false}) {
        SCOPED_TRACE(noBank);
        PlayerHarness h;
        h.settings.player.NoBank = noBank;
        fillTable(h.song, {{0, 0xB2, 0, 1},
                           {0, 0xB2, 32, 2},
                           {0, 0xB2, 7, 90},
                           {10, 0x92, 60, 99},
                           {500, 0x82, 60, 0}});
        h.player.outputQueue().OutputSong(1, 0, 0, 2000);
        h.runFor(600);
        EXPECT_EQ(sent(h, {0xB2, 0, 1}), !noBank);
        EXPECT_EQ(sent(h, {0xB2, 32, 2}), !noBank);
        EXPECT_TRUE(sent(h, {0xB2, 7, 90}));
        EXPECT_TRUE(sent(h, {0x92, 60, 99}));
    }
}

TEST(OutputQueue, TheSongsOwnDeviceResetIsNotSentButAnotherMessageIs)
{
    PlayerHarness h;
    h.settings.player.SysExOut = true;
    const QByteArray gsReset = QByteArray::fromHex("4110421240007F0041F7");
    QByteArray changed = gsReset;
    // Changing one byte makes the message no longer match the song's device reset, so it is sent.
    changed[6] = 0x7E;
    SmfWriter w(0, 500);
    w.addTrack().sysEx(0, gsReset).sysEx(0, changed).noteOn(10, 0, 60, 100).noteOff(500, 0, 60);
    h.play(h.writeSong("sysex.mid", w.toBytes()));
    h.runFor(1000);
    // The captured message begins with 0xF0, which the written SysEx data leaves out.
    const auto bytes = [](const QByteArray &data) {
        std::vector<std::uint8_t> v{0xF0};
        v.insert(v.end(), data.begin(), data.end());
        return v;
    };
    EXPECT_FALSE(sent(h, bytes(gsReset)));
    EXPECT_TRUE(sent(h, bytes(changed)));
    EXPECT_TRUE(sent(h, {0x90, 60, 100}));
}

// The 100 records are queued, but with Paused set neither the start nor its timers run, and no
// note is sent.
TEST(OutputQueue, APausedSongIsQueuedButNotStarted)
{
    PlayerHarness h;
    sharedState().player.Paused = true;
    fillTable(h.song, notes(100));
    h.player.outputQueue().OutputSong(1, 0, 0, 2000);
    h.runFor(500);
    EXPECT_EQ(h.player.playState().OutputIndex, 101);
    EXPECT_FALSE(sharedState().player.Playing);
    EXPECT_NE(h.player.MidiOutput1().State(), 2);
    EXPECT_FALSE(h.player.timers().Timer1->isActive());
    EXPECT_FALSE(h.player.timers().Timer2->isActive());
    EXPECT_TRUE(h.notesOut().isEmpty());
}

TEST(OutputQueue, ALaterChunkJoinsTheRunningQueueWithoutAnotherStart)
{
    PlayerHarness h;
    fillTable(h.song, {{0, 0x90, 60, 100}, {100, 0x80, 60, 0}});
    h.player.outputQueue().OutputSong(1, 0, 0, 2000);
    h.runFor(50);
    ASSERT_TRUE(sharedState().player.Playing);
    const qint64 started = h.now();
    SongTable &table = h.song.Table;
    // The two added records follow the two filled ones, and the call queues them onto the engine
    // that is already running.
    table.AddMsg(300, 0x90, 62, 100, 1, 1, 0, 0);
    table.AddMsg(400, 0x80, 62, 0, 1, 1, 0, 0);
    h.player.outputQueue().OutputSong(3, 0, 0, -1);
    bool armedAgain = false;
    for (int ms = 0; ms < 600; ++ms) {
        h.runFor(1);
        // TimerGoPlay is checked every millisecond, because any re-arming in between would mean a
        // second start.
        armedAgain = armedAgain || h.player.timers().TimerGoPlay->isActive();
    }
    EXPECT_FALSE(armedAgain);
    const auto out = h.notesOut();
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[1].key, 62);
    // The record times 0 and 300 come out 300 ms apart, so the later chunk keeps the first chunk's
    // time base.
    EXPECT_EQ(out[1].sentMs - out[0].sentMs, 300);
    EXPECT_LT(out[0].sentMs, started);
}

TEST(OutputQueue, AStartAfterTheLastRecordEndsTheSongInsteadOfReplayingIt)
{
    PlayerHarness h;
    h.song.TableComplete = true;
    fillTable(h.song, {{0, 0x90, 60, 100}, {100, 0x80, 60, 0}});
    // The last record is at time 100, so a requested start of 5000 is set back to 100.
    h.player.outputQueue().OutputSong(0, 0, 5000, 2000);
    EXPECT_EQ(h.player.playState().OutputStartTime, 100);
    // Setting a nonzero file type first makes it possible to see when StopSong resets it.
    sharedState().player.CurrentFileType = 1;
    h.runFor(300);
    EXPECT_TRUE(h.notesOut().isEmpty());
    EXPECT_EQ(sharedState().player.CurrentFileType, 0); // the pump found the end: StopSong
}

TEST(OutputQueue, AFailedStartLeavesPlayingOffAndSaysWhy)
{
    PlayerHarness h;
    RecordingMidiEngine engine;
    // The local engine makes the start call fail while queueing still works.
    engine.results["start"] = 0; // the device is gone when the engine is to start
    installMidiEngine(&engine);
    fillTable(h.song, notes(10));
    h.player.outputQueue().OutputSong(1, 0, 0, 2000);
    h.timers.runUntil(h.now());
    EXPECT_FALSE(sharedState().player.Playing);
    EXPECT_EQ(h.player.lblErroreText(), "!");
    EXPECT_EQ(h.core.panels.value(2), "Not Started");
    // The harness's engine is put back before the local engine is destroyed at the end of the
    // test.
    installMidiEngine(&h.engine.engine);
}

TEST(OutputQueue, AFailedQueueEndsTheTickAndSaysWhy)
{
    PlayerHarness h;
    RecordingMidiEngine engine;
    engine.results["queue"] = 0;
    installMidiEngine(&engine);
    fillTable(h.song, notes(10));
    h.player.outputQueue().OutputSong(1, 0, 0, 2000);
    h.timers.runUntil(h.now() + PlayerTimers::OutInterval);
    // OutputIndex stays at 1 because the first record could not be queued. The tick ends with both
    // queue flags cleared and no start armed.
    EXPECT_EQ(h.player.playState().OutputIndex, 1);
    EXPECT_FALSE(h.player.playState().QueueingEvents);
    EXPECT_FALSE(h.player.playState().QueuePending);
    EXPECT_FALSE(h.player.timers().TimerGoPlay->isActive());
    EXPECT_EQ(h.player.lblErroreText(), "!");
    EXPECT_EQ(h.core.panels.value(2), "On QUEUE");
    installMidiEngine(&h.engine.engine);
}
