/*
 * Tests how the player stops a song on the fake engine: StopSong with nothing playing, StopSong
 * with and without the AutoStart setting, InterrompiTutto breaking off an output tick while it is
 * still queueing, and the fixed sequence of frmPlay_Unload. Each test builds a fresh PlayerHarness
 * and drives its virtual timers. It then checks the messages the engine captured, the window's
 * control states, the shared player state and the call log of the fakes.
 */
#include "support/PlayerHarness.h"

#include "playback/player/OutputQueue.h"
#include "playback/player/PlayerTimers.h"
#include "support/SmfWriter.h"
#include "support/fakes/FakeEngine.h"

#include <gtest/gtest.h>

namespace {
// Format 0 with division 500: each noteOff comes 1000 ticks after its noteOn, and the second
// noteOn has delta 0, so the two notes follow back to back.
QByteArray twoNoteSong()
{
    SmfWriter w(0, 500);
    w.addTrack()
        .noteOn(0, 0, 60, 100)
        .noteOff(1000, 0, 60)
        .noteOn(0, 0, 62, 100)
        .noteOff(1000, 0, 62);
    return w.toBytes();
}

// Counts captured three-byte control-change messages (status nibble 0xB0) whose controller number
// is 123; messages of other lengths and other controllers are not counted.
int panicMessages(PlayerHarness &h)
{
    int n = 0;
    for (const auto &m : h.engine.capture().messages())
        n += (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0xB0 && m.bytes[1] == 123) ? 1 : 0;
    return n;
}
} // namespace

TEST(Stopping, StopWithNothingPlayingOnlyResets)
{
    PlayerHarness h;
    const quint64 generation = h.player.playState().Generation;
    h.player.StopSong();
    EXPECT_EQ(h.player.playState().Generation, generation); // InterrompiTutto did not run
    EXPECT_EQ(panicMessages(h), 0);
    // Even with nothing to stop, the mixer controls and the master volume are still put back.
    EXPECT_TRUE(h.fakes.log.calls.contains("ResetMixerControls"));
    EXPECT_TRUE(h.fakes.log.calls.contains("RestoreMasterVolume"));
}

TEST(Stopping, WithAutoStartThePlayerStandsPausedAndReady)
{
    PlayerHarness h;
    h.play(h.writeSong("a.mid", twoNoteSong()));
    h.runFor(500);
    ASSERT_TRUE(sharedState().player.Playing);
    // AutoStart is switched on only after playback began, so it acts on the stop and not the
    // start; sliOut is enabled by hand so the test can see that the stop leaves it enabled.
    h.settings.player.AutoStart = true;
    h.window.sliOut->setEnabled(true);
    h.player.StopSong();
    EXPECT_TRUE(sharedState().player.Paused);
    EXPECT_TRUE(h.window.cmdPlay->isEnabled());
    EXPECT_FALSE(h.window.cmdPause->isEnabled());
    for (QWidget *w :
         std::initializer_list<QWidget *>{h.window.cmdForward, h.window.cmdRewind,
                                          h.window.cmdInizio, h.window.cmdStop, h.window.sliOut})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // With AutoStart the interrupt flag is already clear after the stop, while the captured panic
    // messages show the sounding notes were still silenced.
    EXPECT_FALSE(h.song.InterruptAll);
    EXPECT_GT(panicMessages(h), 0);
    EXPECT_EQ(sharedState().player.CurrentFileType, 0);
}

TEST(Stopping, WithoutAutoStartTheInterruptStaysUntilTheNextSong)
{
    PlayerHarness h;
    const QString path = h.writeSong("a.mid", twoNoteSong());
    h.play(path);
    h.runFor(500);
    h.player.StopSong();
    // Without AutoStart, InterruptAll stays set through further timer time and is cleared only
    // when the next song is played.
    EXPECT_TRUE(h.song.InterruptAll);
    EXPECT_FALSE(sharedState().player.Playing);
    EXPECT_TRUE(h.window.cmdPlay->isEnabled());
    EXPECT_FALSE(h.window.cmdStop->isEnabled());
    EXPECT_FALSE(h.window.sliOut->isEnabled());
    h.runFor(500);
    EXPECT_TRUE(h.song.InterruptAll);
    h.play(path);
    EXPECT_FALSE(h.song.InterruptAll);
}

TEST(Stopping, InterruptingAQueueingTickEndsItAtOnce)
{
    PlayerHarness h;
    QList<TableRecord> records;
    for (int i = 0; i < 100; ++i)
        records.append({i * 10, 0x90, quint8(40 + i % 40), 100});
    fillTable(h.song, records);
    // Each callback costs 1 ms and the budget allows one record per tick, so the first tick stops
    // in the middle of the queue instead of queueing the whole chunk.
    h.timers.setCallbackCostMs(1);                 // each step takes a millisecond
    h.player.outputQueue().budget().setRecords(1); // the tick waits after every record
    h.player.outputQueue().OutputSong(1, 0, 0, 2000);
    h.timers.runUntil(h.now() + 1); // the first tick at once: queues record 1, waits
    ASSERT_TRUE(h.player.playState().QueueingEvents);
    ASSERT_EQ(h.player.playState().OutputIndex, 2);
    // The index is saved so the test can prove that no later tick moves it once the interrupt has
    // run.
    const qint32 stoppedAt = h.player.playState().OutputIndex;
    const qint64 clock = h.engine.clock.now();

    // The interrupt must end queueing without advancing the engine clock, and it must leave
    // TimerGoPlay inactive so no further note reaches the engine.
    h.player.InterrompiTutto();
    EXPECT_FALSE(h.player.playState().QueueingEvents);
    EXPECT_EQ(h.engine.clock.now(), clock); // no wait for the 0.25 s bound
    EXPECT_EQ(panicMessages(h), 16);
    h.runFor(500);
    EXPECT_EQ(h.player.playState().OutputIndex, stoppedAt); // nothing more was queued
    EXPECT_FALSE(h.player.timers().TimerGoPlay->isActive());
    EXPECT_TRUE(h.notesOut().isEmpty());
}

TEST(Stopping, UnloadResetsClosesAndReleasesTheEngineInThatOrder)
{
    PlayerHarness h;
    // The captured system-exclusive messages must appear in exactly this order. After them the
    // capture must be closed and mMidiOutFinalize must be the last logged call.
    h.player.frmPlay_Unload(h.fakes.engine);
    std::vector<MidiBytes> sent;
    // Only messages starting with 0xF0 are kept, so the comparison ignores any channel messages
    // the unload also sends.
    for (const auto &m : h.engine.capture().messages())
        if (m.bytes[0] == 0xF0)
            sent.push_back(m.bytes);
    const auto hex = [](const char *s) {
        const QByteArray b = QByteArray::fromHex(s);
        return MidiBytes(b.begin(), b.end());
    };
    EXPECT_EQ(sent, (std::vector<MidiBytes>{hex("F07E7F0901F7"), hex("F04110421240007F0041F7"),
                                            hex("F043104C00007F00F7")}));
    EXPECT_FALSE(h.engine.capture().isOpen());
    EXPECT_EQ(h.fakes.log.calls.last(), "mMidiOutFinalize");
}
