/*
 * Tests the timed MIDI output engine through its mMidiOut* calls, with EngineHarness supplying a
 * virtual clock and a capture device that records every sent message with its time. Events are
 * queued with a song time in milliseconds and an optional tag, a start plays them as the test
 * advances the clock, and tags come back through the callback into CallbackLog. The tests cover
 * queue order, transport (pause, stop, chase on start), tempo, per-channel filters, SysEx, holding
 * output, the engine's lifecycle and a whole song read from a written MIDI file.
 */
#include "core/MessageNumbers.h"
#include "platform/AppFolder.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/messages/MessageCatalogue.h"
#include "platform/midifile/MidiFileApi.h"
#include "platform/queue/SoundClock.h"
#include "platform/queue/SysExStore.h"
#include "support/EngineHarness.h"
#include "support/SmfWriter.h"
#include "support/TempAppHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using H = EngineHarness;

// The sent messages of one status kind (high nibble), in order.
std::vector<MidiBytes> ofKind(const std::vector<MidiBytes> &sent, std::uint8_t kind)
{
    std::vector<MidiBytes> out;
    for (const MidiBytes &m : sent)
        if (!m.empty() && (m[0] & 0xF0) == kind)
            out.push_back(m);
    return out;
}
} // namespace

TEST(MidiEngineQueue, PlaysOnTimeAndPostsTagsToTheGuiThreadInOrder)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen(true));
    // The fifth argument is the tag; the untagged controller at 600 posts nothing, so only tags 1,
    // 2 and 3 come back.
    H::queue(0, 0x90, 60, 100, 1);
    H::queue(500, 0x80, 60, 0, 2);
    H::queue(600, 0xB0, 10, 64);
    H::queue(1000, 0x90, 62, 100, 3);
    ASSERT_NE(mMidiOutStart(0, 0, 0, 0), 0);

    // At 499 ms only the note at 0 is out; the note-off due at 500 waits until the clock reaches
    // exactly 500.
    h.clock.advanceToMs(499);
    auto sent = h.capture().messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, (MidiBytes{0x90, 60, 100}));
    EXPECT_EQ(sent[0].sentMs(), 0);

    h.clock.advanceToMs(500);
    sent = h.capture().messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].bytes, (MidiBytes{0x80, 60, 0}));
    EXPECT_EQ(sent[1].sentMs(), 500);

    h.clock.advanceToMs(1000);
    EXPECT_EQ(h.capture().messages().size(), 4u);
    // Tags arrive asynchronously, so the test waits for all three before comparing.
    ASSERT_TRUE(CallbackLog::waitFor(3));
    EXPECT_EQ(CallbackLog::values(), (std::vector<std::int32_t>{1, 2, 3}));
    // Every callback ran on the test's own thread.
    EXPECT_FALSE(CallbackLog::ranElsewhere());
}

// An engine started when the clock stands anywhere (a test's clock at 0, a machine up for a
// day) plays on that clock: nothing holds its sound, which is not behind the clock.
TEST(MidiEngineQueue, AFreshEnginePlaysOnItsClockWhateverTimeTheClockShows)
{
    // Starts at zero, at one and a half seconds, and one day in microseconds (86,400 s ×
    // 1,000,000).
    for (const ClockMicros start :
         {ClockMicros(0), ClockMicros(1'500'000), ClockMicros(86'400) * 1'000'000}) {
        SCOPED_TRACE(start);
        VirtualClock bare(start);
        SoundClock fresh(bare);
        EXPECT_EQ(fresh.now(), start);
        EXPECT_FALSE(fresh.holding(start));
        // A bare SoundClock adds no offset: start + 100 maps to start + 100.
        EXPECT_EQ(fresh.clockAt(start + 100, start), start + 100);

        EngineHarness h(0, true, start);
        ASSERT_TRUE(h.initAndOpen(true));
        H::queue(100, 0x90, 60, 100, 1);
        ASSERT_NE(mMidiOutStart(0, 0, 0, 0), 0);
        EXPECT_EQ(mMidiOutSoundDelay(), 0);
        // The event queued at 100 ms is due 100,000 µs after the start time, whatever that start
        // is.
        h.clock.advanceTo(start + 100'000);
        const auto sent = h.capture().messages();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].sentAt, start + 100'000);
        EXPECT_EQ(sent[0].due, sent[0].sentAt) << "the due time is on the clock's own time line";
        EXPECT_EQ(mMidiOutPosition(), 100);
    }
}

TEST(MidiEngineQueue, MarkerNoticesComeInBothTimingModesAndMetaEventsStayInside)
{
    // With callback timing every tag is posted, including those of meta events. Without it only
    // the marker notice comes.
    for (bool callbackTiming : {true, false}) {
        SCOPED_TRACE(callbackTiming);
        EngineHarness h;
        ASSERT_TRUE(h.initAndOpen(callbackTiming));
        H::queue(0, 0x90, 60, 100, 1);
        H::queue(100, 0xFF, 0x05, 0, 2); // a lyric
        H::queue(200, 0xFF, 0x06, 3, 3); // marker 3
        H::queue(300, 0x80, 60, 0, 4);
        mMidiOutStart(0, 0, 0, 0);
        h.clock.advanceToMs(300);

        // The marker's notice is its number negated (-3), posted right after its own tag 3.
        const auto expected = callbackTiming ? std::vector<std::int32_t>{1, 2, 3, -3, 4}
                                             : std::vector<std::int32_t>{-3};
        ASSERT_TRUE(CallbackLog::waitFor(expected.size()));
        // Processing events once more lets any further posted notice show up before the exact list
        // is compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(CallbackLog::values(), expected);
        // The lyric and marker meta events (0xFF) never reach the device.
        EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{{0x90, 60, 100}, {0x80, 60, 0}}));
    }
}

TEST(MidiEngineQueue, EqualTimesKeepQueueOrderAndLateEventsGoOutAtOnce)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    H::queue(100, 0xB0, 1, 1);
    H::queue(50, 0xB0, 2, 2);
    H::queue(100, 0xB0, 3, 3);
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(200);
    // Sent in time order; the two events at 100 keep their queue order (1 before 3).
    EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{{0xB0, 2, 2}, {0xB0, 1, 1}, {0xB0, 3, 3}}));

    // Queued while playing, for a time that has passed: out at once, at the current clock.
    H::queue(20, 0xB0, 4, 4);
    // settle runs the engine without moving the clock, so the event due at 20 ms goes out at 200.
    h.clock.settle();
    auto sent = h.capture().messages();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3].bytes, (MidiBytes{0xB0, 4, 4}));
    EXPECT_EQ(sent[3].sentMs(), 200);

    // A later chunk appended while playing goes out on time.
    H::queue(400, 0xB0, 6, 6);
    // Queued after the 400 ms event, yet the 300 ms event still goes out first.
    H::queue(300, 0xB0, 5, 5);
    h.clock.advanceToMs(300);
    h.clock.advanceToMs(400);
    sent = h.capture().messages();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[4].sentMs(), 300);
    EXPECT_EQ(sent[5].sentMs(), 400);
}

// Thousands of events queued in scrambled time order, each landing inside the queue as it
// grows several times over, still play in time order, each at its own time.
TEST(MidiEngineQueue, ManyEventsQueuedOutOfOrderPlayAtTheirTimes)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    constexpr int Count = 3000;
    for (int i = 0; i < Count; ++i) {
        // 7919 shares no factor with 3000, so every time from 0 to 2999 appears exactly once; i =
        // 1 gives 1919.
        const int t = int((i * 7919LL) % Count); // every time once
        // The data bytes encode the time so each message names its own time: 1919 becomes 14, 127.
        H::queue(t, 0xB0, std::uint8_t(t / 128), std::uint8_t(t % 128));
    }
    mMidiOutStart(0, 0, 0, 0);
    // One millisecond at a time, so each event's send time can be checked exactly.
    for (int t = 1; t < Count; ++t)
        h.clock.advanceToMs(t);
    const auto sent = h.capture().messages();
    ASSERT_EQ(sent.size(), std::size_t(Count));
    for (int t = 0; t < Count; ++t) {
        ASSERT_EQ(sent[t].bytes, (MidiBytes{0xB0, std::uint8_t(t / 128), std::uint8_t(t % 128)}));
        ASSERT_EQ(sent[t].sentMs(), t);
    }
}

TEST(MidiEngineQueue, TagsPlayedBeforeAStopNeverReachTheRunAfterIt)
{
    // Tags 1 and 2 are played and posted, but the GUI thread takes them only after the song
    // stopped and the next run started: they must not move that run's pump. A pause keeps
    // the run, so its tags still come.
    struct Case {
        const char *name;
        std::function<void()> between;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {"the next song",
         [] {
             mMidiOutStop();
             // The reset empties the queue before the next song's single event is queued.
             mMidiOutReset(1);
             H::queue(0, 0x90, 64, 100, 7);
             mMidiOutStart(0, 0, 0, 0);
         },
         {7}},
        {"the same song from another point",
         [] {
             mMidiOutStop();
             // Starting at 1000 sends the event due there at once, so only tag 3 belongs to the
             // new run.
             mMidiOutStart(1000, 0, 0, 0);
         },
         {3}},
        {"a restart without a stop", [] { mMidiOutStart(1000, 0, 0, 0); }, {3}},
        {"a pause", [] { mMidiOutPause(); }, {1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        ASSERT_TRUE(h.initAndOpen(true));
        H::queue(0, 0x90, 60, 100, 1);
        H::queue(100, 0x80, 60, 0, 2);
        H::queue(1000, 0x90, 62, 100, 3);
        ASSERT_NE(mMidiOutStart(0, 0, 0, 0), 0);
        h.clock.advanceToMs(100);
        ASSERT_EQ(h.capture().messages().size(), 2u);

        c.between();
        // Lets the new run send what is due at its start before the tags are counted.
        h.clock.settle();
        ASSERT_TRUE(CallbackLog::waitFor(c.expected.size()));
        QCoreApplication::processEvents();
        EXPECT_EQ(CallbackLog::values(), c.expected);
    }
}

TEST(MidiEngineTransport, PauseFreezesThePositionAndResumesWhereItStood)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    H::queue(500, 0x90, 60, 100);
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(300);
    // Paused at 300 ms; the clock then runs a further second while the position stays at 300.
    ASSERT_NE(mMidiOutPause(), 0);
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Paused);
    h.clock.advanceToMs(1300);
    EXPECT_EQ(mMidiOutPosition(), 300);
    EXPECT_TRUE(h.sent().empty());

    // A second pause call resumes. The note due at 500 needs 200 more ms, so it goes out at 1300 +
    // 200 = 1500.
    ASSERT_NE(mMidiOutPause(), 0);
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Playing);
    h.clock.advanceToMs(1499);
    EXPECT_TRUE(h.sent().empty());
    h.clock.advanceToMs(1500);
    auto sent = h.capture().messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sentMs(), 1500);
}

TEST(MidiEngineTransport, StopKeepsTheQueueAndStartChasesTheChannelSetUp)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    H::queue(0, 0xC0, 5, 0);
    H::queue(100, 0xB0, 7, 90);
    H::queue(200, 0xC0, 7, 0);
    H::queue(300, 0x90, 60, 100);
    H::queue(400, 0x80, 60, 0);
    H::queue(500, 0xE0, 0, 70);
    H::queue(700, 0x90, 64, 100);
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(350);

    // Stopped at 350 ms, between the note-on at 300 and its note-off at 400.
    ASSERT_NE(mMidiOutStop(), 0);
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Open);
    EXPECT_EQ(mMidiOutPosition(), MidiEngine::NoPosition);
    // The note that was sounding is released.
    EXPECT_EQ(h.sent().back(), (MidiBytes{0x80, 60, 0}));
    h.capture().clear();

    h.clock.advanceToMs(2000);
    EXPECT_TRUE(h.sent().empty());
    // Starting at 600 chases the channel set-up: controller 7, the latest program (7 replaced 5)
    // and the pitch bend at 500, but not the note before 600.
    mMidiOutStart(600, 0, 0, 0);
    h.clock.settle();
    // The program change goes out as two bytes; its unused data byte is dropped.
    EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{{0xB0, 7, 90}, {0xC0, 7}, {0xE0, 0, 70}}));
    EXPECT_EQ(mMidiOutPosition(), 600);
    // The note at 700 is 100 ms after the start point, so it sounds at 2000 + 100 = 2100.
    h.clock.advanceToMs(2100);
    EXPECT_EQ(h.sent().back(), (MidiBytes{0x90, 64, 100}));
    EXPECT_EQ(ofKind(h.sent(), 0x90).size(), 1u);

    // Nothing was lost from the queue: a start from 0 plays the whole song again.
    h.capture().clear();
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(3000);
    // Both note-ons, at 300 and 700, play again.
    EXPECT_EQ(ofKind(h.sent(), 0x90).size(), 2u);
}

TEST(MidiEngineTransport, StartPausedWaitsAtTheStartPoint)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    H::queue(100, 0x90, 60, 100);
    // The second argument -1 starts paused at 50 ms; the note at 100 needs 50 more ms after the
    // resume at 500, so it sounds at 550.
    mMidiOutStart(50, -1, 0, 0);
    h.clock.advanceToMs(500);
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Paused);
    EXPECT_EQ(mMidiOutPosition(), 50);
    EXPECT_TRUE(h.sent().empty());
    mMidiOutPause();
    h.clock.advanceToMs(550);
    EXPECT_EQ(h.capture().messages().at(0).sentMs(), 550);
}

TEST(MidiEngineTransport, ReInitWhilePlayingKeepsStateAndPosition)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen(false));
    H::queue(1000, 0x90, 60, 100, 7);
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(400);
    // A re-init, with 0 first rather than -1, keeps the running engine. Tag 7 is posted
    // afterwards, although the earlier set-up without callback timing posted only marker notices.
    ASSERT_NE(mMidiOutInit(0, 0, 0, -1, 5, CallbackLog::callback), 0);
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Playing);
    EXPECT_EQ(mMidiOutPosition(), 400);
    h.clock.advanceToMs(1000);
    EXPECT_EQ(h.sent().size(), 1u);
    // The new callback mode holds from the call on.
    ASSERT_TRUE(CallbackLog::waitFor(1));
    EXPECT_EQ(CallbackLog::values().front(), 7);
}

TEST(MidiEngineTempo, TempoPercentScalesWallTimeAndNeverJumps)
{
    struct Case {
        int percent;
        int clockMs;
    };
    // The note due at 1000 song ms sounds at 750 wall ms at +50 %, at 1500 at -50 %, and at 1000
    // at 0.
    for (Case c : {Case{50, 750}, Case{-50, 1500}, Case{0, 1000}}) {
        SCOPED_TRACE(c.percent);
        EngineHarness h;
        ASSERT_TRUE(h.initAndOpen());
        H::queue(1000, 0x90, 60, 100);
        mMidiOutStart(0, 0, 0, c.percent);
        h.clock.advanceToMs(c.clockMs - 1);
        EXPECT_TRUE(h.sent().empty());
        h.clock.advanceToMs(c.clockMs);
        ASSERT_EQ(h.sent().size(), 1u);
        EXPECT_EQ(mMidiOutPosition(), 1000);
    }

    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    H::queue(500, 0x90, 60, 100);
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(400);
    // The tempo changes at 400 ms without moving the position. The remaining 100 song ms then take
    // 75 wall ms, the same 3:4 ratio as 750 for 1000: at 474 the position is 498, and at 475 it is
    // 500.
    mMidiOutTempo(50);
    EXPECT_EQ(mMidiOutPosition(), 400);
    h.clock.advanceToMs(474);
    EXPECT_EQ(mMidiOutPosition(), 498);
    EXPECT_TRUE(h.sent().empty());
    h.clock.advanceToMs(475);
    EXPECT_EQ(h.sent().size(), 1u);
    EXPECT_EQ(mMidiOutPosition(), 500);
}

TEST(MidiEngineChannels, TranspositionSparesDrumsAndReleasesTheKeyThatSounds)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    H::queue(0, 0x90, 60, 100);
    H::queue(0, 0x99, 60, 100);
    // The third start argument transposes by +2; drum channel 9 (0x99) stays as it is.
    H::queue(0, 0x91, 126, 100); // 128 after +2: dropped
    H::queue(100, 0x80, 60, 0);
    mMidiOutStart(0, 0, 2, 0);
    h.clock.advanceToMs(50);
    EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{{0x90, 62, 100}, {0x99, 60, 100}}));
    // The note-off releases 62, the key that actually sounds, not 60 - 3.
    mMidiOutTrans(-3);
    h.clock.advanceToMs(100);
    EXPECT_EQ(h.sent().back(), (MidiBytes{0x80, 62, 0}));
}

TEST(MidiEngineChannels, MutesSoloAndLocksActOnTheQueueFromTheCallOn)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    H::queue(0, 0x93, 60, 100);
    H::queue(100, 0x93, 62, 100);
    H::queue(100, 0x95, 64, 100);
    H::queue(200, 0x93, 65, 100);
    H::queue(200, 0x95, 67, 100);
    H::queue(300, 0x93, 69, 100);
    H::queue(300, 0x95, 71, 100);
    H::queue(400, 0xC2, 10, 0);
    H::queue(400, 0xB2, 0, 1);
    H::queue(400, 0xB2, 32, 2);
    H::queue(400, 0xC1, 11, 0);
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(50);

    std::uint8_t mask[16] = {};
    mask[3] = 1;
    // Muting channel 3 sends a note-off for its held note.
    mMidiOutMuted(mask);
    h.clock.settle();
    EXPECT_EQ(h.sent().back(), (MidiBytes{0x83, 60, 0})); // the held note ends
    h.clock.advanceToMs(100);
    EXPECT_EQ(h.sent().back(), (MidiBytes{0x95, 64, 100}));
    // The two note-ons sent are ch 3's 60 and ch 5's 64.
    EXPECT_TRUE(ofKind(h.sent(), 0x90).size() == 2u); // ch 3's second note-on stayed out

    std::uint8_t none[16] = {};
    mMidiOutMuted(none);
    // With ch 3 unmuted and ch 5 soloed, only ch 5's note at 200 goes out.
    mMidiOutSolo(5);
    h.clock.advanceToMs(200);
    EXPECT_EQ(h.sent().back(), (MidiBytes{0x95, 67, 100}));
    // Calling solo on the same channel again ends the solo, so both channels play at 300.
    mMidiOutSolo(5);
    h.capture().clear();
    h.clock.advanceToMs(300);
    EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{{0x93, 69, 100}, {0x95, 71, 100}}));

    std::uint8_t locks[16] = {};
    locks[2] = 1;
    // Locking channel 2 drops its program change and bank selects (controllers 0 and 32); channel
    // 1's program change still goes out.
    mMidiOutLocked(locks);
    h.capture().clear();
    h.clock.advanceToMs(400);
    EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{{0xC1, 11}}));
}

TEST(MidiEngineChannels, SoloEndsOtherNotesAndMinusOneEndsTheSolo)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    H::queue(0, 0x90, 60, 100);
    H::queue(100, 0x90, 62, 100);
    mMidiOutStart(0, 0, 0, 0);
    h.clock.settle();
    mMidiOutSolo(5);
    h.clock.settle();
    EXPECT_EQ(h.sent().back(), (MidiBytes{0x80, 60, 0}));
    mMidiOutSolo(-1);
    h.clock.advanceToMs(100);
    EXPECT_EQ(h.sent().back(), (MidiBytes{0x90, 62, 100}));
    // Channels run 0 to 15, so 16 is refused.
    EXPECT_EQ(mMidiOutSolo(16), 0);
}

TEST(MidiEngineChannels, ControllerMastersScaleQueuedValuesAndSendIsNeverFiltered)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    // Sets masters for controllers 7 and 10. The queued values 100 and 64 come out as 78 and 95,
    // while controller 11, which has no master, stays at 100 and transposition leaves controllers
    // alone.
    mMidiOutControllers(7, 100);
    mMidiOutControllers(10, 50, -100);
    H::queue(0, 0xB0, 7, 100);
    H::queue(0, 0xB0, 10, 64);
    H::queue(0, 0xB0, 11, 100);
    mMidiOutStart(0, 0, 5, 0);
    h.clock.settle();
    EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{{0xB0, 7, 78}, {0xB0, 10, 95}, {0xB0, 11, 100}}));

    std::uint8_t all[16];
    std::fill(std::begin(all), std::end(all), 1);
    mMidiOutMuted(all);
    mMidiOutLocked(all);
    h.capture().clear();
    // Direct sends bypass mutes, locks and controller masters alike.
    H::send(0x90, 60, 100);
    H::send(0xB0, 7, 100);
    H::send(0xC0, 3, 0);
    EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{{0x90, 60, 100}, {0xB0, 7, 100}, {0xC0, 3}}));
}

TEST(MidiEngineChannels, EmulatorLiftsTheVocalistGuideNotes)
{
    for (bool emulator : {true, false}) {
        EngineHarness h;
        // The second argument turns the emulator on. Only velocity 3 on the vocalist channel 4 is
        // raised to 100; velocity 6 and channel 3 keep their values.
        ASSERT_TRUE(h.initAndOpen(false, emulator));
        setEmulatorVocalistChannel(4);
        H::queue(0, 0x94, 60, 3);
        H::queue(0, 0x94, 62, 6);
        H::queue(0, 0x93, 64, 3);
        mMidiOutStart(0, 0, 0, 0);
        h.clock.settle();
        const std::uint8_t guided = emulator ? 100 : 3;
        EXPECT_EQ(h.sent(),
                  (std::vector<MidiBytes>{{0x94, 60, guided}, {0x94, 62, 6}, {0x93, 64, 3}}));
    }
}

TEST(MidiEngineSysEx, QueuedDataComesWholeFromTheStoreAndResetReleasesIt)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    QByteArray body(3000, '\x11');
    body.back() = char(0xF7);
    // The store holds the 3000 bytes after F0 and hands back a reference; the queued event carries
    // only that reference.
    const quint32 ref = SysExStore::instance().add(body);
    OutputEvent e = H::event(10, 0xF0, 0, 0, 0, ref);
    mMidiOutQueue(&e);
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(10);
    const auto sent = h.sent();
    ASSERT_EQ(sent.size(), 1u);
    // F0 plus the 3000 stored bytes.
    ASSERT_EQ(sent[0].size(), 3001u);
    EXPECT_EQ(sent[0].front(), 0xF0);
    EXPECT_EQ(sent[0][1], 0x11);
    EXPECT_EQ(sent[0].back(), 0xF7);

    // The reset returns to Open, empties the store and clears the queue, so a new start sends
    // nothing.
    ASSERT_NE(mMidiOutReset(100), 0);
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Open);
    EXPECT_EQ(SysExStore::instance().size(), 0);
    h.capture().clear();
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(100);
    EXPECT_TRUE(h.sent().empty());
}

TEST(MidiEngineSysEx, SentBuffersGoOutAsGivenAndBadLengthsAreRefused)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    SysExBuffer buffer;
    const char gm[] = {char(0xF0), 0x7E, 0x7F, 0x09, 0x01, char(0xF7)};
    std::copy(std::begin(gm), std::end(gm), buffer.data);
    buffer.length = 6;
    EXPECT_NE(mMidiOutSysex(&buffer), 0);
    EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}));
    // Six bytes are accepted; zero, negative, 251 and larger lengths are refused and send nothing.
    for (int bad : {0, -1, 251, 100000}) {
        buffer.length = bad;
        EXPECT_EQ(mMidiOutSysex(&buffer), 0) << bad;
    }
    EXPECT_EQ(h.sent().size(), 1u);
}

TEST(MidiEngineHold, OutputWaitsAndKeepsItsOrder)
{
    EngineHarness h;
    ASSERT_TRUE(h.initAndOpen());
    // Sent before the hold, so it goes out at once.
    H::send(0xB0, 121, 0);
    // Everything sent after this waits 200 ms and keeps its order.
    mMidiOutHold(200);
    H::send(0xB0, 7, 100);
    H::send(0xB1, 7, 100);
    h.clock.advanceToMs(199);
    EXPECT_EQ(h.sent().size(), 1u);
    h.clock.advanceToMs(200);
    const auto sent = h.capture().messages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].bytes, (MidiBytes{0xB0, 7, 100}));
    EXPECT_EQ(sent[2].bytes, (MidiBytes{0xB1, 7, 100}));
    EXPECT_EQ(sent[2].sentMs(), 200);
}

TEST(MidiEngineLifecycle, StatusFollowsOpenCloseAndCommandsNeedAnOpenDevice)
{
    EngineHarness h;
    // Every command fails before init; init with -1 leaves the device Closed, where start, send
    // and position fail too.
    EXPECT_EQ(mMidiOutOpen(-1), 0); // before init
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Closed);
    EXPECT_EQ(mMidiOutStart(0, 0, 0, 0), 0);
    EXPECT_EQ(H::send(0x90, 60, 100), 0);
    EXPECT_EQ(mMidiOutPosition(), MidiEngine::NoPosition);
    ASSERT_NE(mMidiOutOpen(-1), 0);
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Open);
    EXPECT_EQ(mMidiOutPause(), 0); // nothing plays
    // Opening a port that does not exist fails and leaves the engine Closed, even though a device
    // was open.
    EXPECT_EQ(mMidiOutOpen(7), 0); // no such port
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Closed);
    h.capture().failOpen(true);
    EXPECT_EQ(mMidiOutOpen(-1), 0);
    h.capture().failOpen(false);
    ASSERT_NE(mMidiOutOpen(-1), 0);
    // A failing close keeps the device Open.
    h.capture().failClose(true);
    EXPECT_EQ(mMidiOutClose(), 0);
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Open);
    h.capture().failClose(false);
    EXPECT_NE(mMidiOutClose(), 0);
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Closed);
    EXPECT_NE(mMidiOutFinalize(), 0);
}

TEST(MidiEngineLifecycle, InitReportsAnEngineThatCannotRun)
{
    VirtualClock clock;
    CaptureDevices devices(clock);
    // A thread starter that fails makes init and every later open fail.
    TimedMidiEngine engine(clock, devices, [](std::thread &, std::function<void()>) {
        return false; // as when the system has no thread to give
    });
    installMidiEngine(&engine);
    EXPECT_EQ(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    EXPECT_EQ(mMidiOutOpen(-1), 0);
    installMidiEngine(nullptr);
    // Re-initialising an engine that never started is no start either.
    EngineHarness h;
    // The harness's engine was never started, so a re-init (0 first) fails as well.
    EXPECT_EQ(mMidiOutInit(0, 0, 0, 0, 1, nullptr), 0);
}

TEST(MidiEngineLifecycle, WithoutATestEngineInitMakesTheProgramsOwnAndFinalizeEndsIt)
{
    ASSERT_EQ(installedMidiEngine(), nullptr);
    EXPECT_EQ(mMidiOutInit(0, 0, 0, 0, 1, nullptr), 0); // a re-init needs a running engine
    // With no test engine installed, init with -1 installs the program's own engine, and finalize
    // removes it again.
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    EXPECT_NE(installedMidiEngine(), nullptr);
    EXPECT_EQ(mMidiOutStatus(), MidiEngine::Closed);
    EXPECT_EQ(mMidiOutPosition(), MidiEngine::NoPosition);
    EXPECT_NE(mMidiOutFinalize(), 0);
    EXPECT_EQ(installedMidiEngine(), nullptr);
    EXPECT_EQ(mMidiOutStatus(), 0);
}

TEST(MidiEngineLifecycle, TheEnglishCatalogueExplainsAnEngineThatCannotPlay)
{
    MessageCatalogue english;
    ASSERT_TRUE(english.load(AppFolder::dataFolder() + "lang/ZelMessE.txt"));
    QString text;
    // Messages 568 and SilentSynthesizer must exist in the shipped English catalogue.
    EXPECT_GT(english.lookup(568, text), 0); // the engine cannot start: the program ends
    EXPECT_GT(english.lookup(MessageNumber::SilentSynthesizer, text), 0);
}

TEST(MidiEngineLifecycle, RealTimeRequestNeverStopsTheEngine)
{
    EngineHarness h;
    // The third argument -1 makes the real-time request the test is named for. Playback still
    // works, and the re-init with 0 leaves real time inactive.
    ASSERT_NE(mMidiOutInit(-1, 0, -1, 0, 1, nullptr), 0);
    ASSERT_NE(mMidiOutOpen(-1), 0);
    H::queue(10, 0x90, 60, 100);
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(10);
    EXPECT_EQ(h.sent().size(), 1u);
    ASSERT_NE(mMidiOutInit(0, 0, 0, 0, 1, nullptr), 0);
    EXPECT_FALSE(h.engine.realTimeActive());
}

TEST(MidiEngineSong, AFileReadAndQueuedPlaysWithItsSysExAndTheVocalistsGuideNotes)
{
    TempAppHome home;
    SmfWriter song(1, 480);
    // 2999 bytes plus F7 make the 3000 bytes that follow F0 on output.
    QByteArray sysex(2999, '\x22');
    sysex.append(char(0xF7));
    song.addTrack().tempo(0, 500000).sysEx(0, sysex);
    // Two notes on vocalist channel 4 (velocity 3) and one on channel 5. The deltas and tempo put
    // every event within the first second, which the advance to 1000 ms covers.
    song.addTrack().noteOn(480, 4, 60, 3).noteOff(240, 4, 60).noteOn(0, 5, 64, 3);
    const QString path = home.appFolder() + "guide.mid";
    ASSERT_TRUE(song.writeFile(path));

    EngineHarness h;
    // No callback timing, emulator on.
    ASSERT_TRUE(h.initAndOpen(false, true));
    MidiFileHeader header;
    // The vocalist channel is set before the file is opened.
    header.vocalist = 4;
    ASSERT_EQ(mMidiFileOpen(path.toUtf8().constData(), &header), 0);
    // The reset clears the queue and is given the file's message count before the messages are
    // queued.
    mMidiOutReset(header.messageCount);
    for (int i = 1; i <= header.messageCount; ++i) {
        MidiFileMessage m;
        m.number = i;
        ASSERT_EQ(mMidiFileGetMessage(&m), 1);
        // sysExP travels as the store reference, so the file's SysEx goes out whole.
        OutputEvent e = H::event(m.time, m.status, m.data1, m.data2, 0, m.sysExP);
        mMidiOutQueue(&e);
    }
    mMidiFileClose();
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(1000);

    const auto sent = h.sent();
    ASSERT_EQ(sent.size(), 4u);
    ASSERT_EQ(sent[0].size(), 3001u); // F0 and the 3000 bytes after it
    EXPECT_EQ(sent[0].front(), 0xF0);
    EXPECT_EQ(sent[0].back(), 0xF7);
    EXPECT_EQ(sent[1], (MidiBytes{0x94, 60, 100})); // the guide note, raised
    // The written note-off comes back as a note-off with velocity 0 on channel 4.
    EXPECT_EQ(sent[2], (MidiBytes{0x84, 60, 0}));
    EXPECT_EQ(sent[3], (MidiBytes{0x95, 64, 3})); // another channel keeps its velocity
}
