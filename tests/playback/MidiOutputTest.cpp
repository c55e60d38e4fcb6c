/*
 * Tests MidiOutput, which turns a numbered action into a call on the installed MIDI engine. The
 * action is run with the message, device and time values set before it, and any failure is
 * recorded as an error number and text. Most tests install a RecordingMidiEngine for their own
 * scope through Recorded. That engine logs each call and its arguments and returns preset results.
 * The last two tests install a real timed engine instead and check device listing and the playing
 * state. Every test removes the engine it installed, so none outlives its test.
 */
#include "playback/MidiOutput.h"

#include "RecordingMidiEngine.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/sound/SystemOutputDevices.h"
#include "support/EngineHarness.h"
#include "support/FakeMessageBoxes.h"

#include <gtest/gtest.h>

namespace {
// A recording engine installed behind the engine functions for one test.
struct Recorded {
    // The engine stays installed only while this object lives, so a test's engine never reaches
    // the next test.
    Recorded() { installMidiEngine(&engine); }
    ~Recorded() { installMidiEngine(nullptr); }
    RecordingMidiEngine engine;
};

OutputDeviceCaps caps(const char *name, std::int16_t technology)
{
    OutputDeviceCaps c;
    setProductName(c, name);
    c.technology = technology;
    // Only the low 16 bits of this version are reported back, as 0x2345.
    c.driverVersion = 0x12345;
    return c;
}
} // namespace

TEST(MidiOutput, UnknownActionsCallNothingAndClearTheError)
{
    Recorded r;
    MidiOutput out;
    // A stop that returns 0 fails with 5. This proves failures are reported before the unknown
    // codes are shown to clear the error.
    r.engine.results["stop"] = 0;
    out.setAction(MidiOutput::ActionStop);
    ASSERT_EQ(out.Error(), 5);
    r.engine.calls.clear();
    // Codes 8 and 0 name no action, yet each one resets the error set just before it to 0 and
    // calls nothing.
    for (quint8 code : {8, 0}) {
        out.setError(10);
        out.setAction(code);
        EXPECT_EQ(out.Error(), 0);
        EXPECT_EQ(out.LastError(), "");
    }
    EXPECT_TRUE(r.engine.calls.empty());
}

TEST(MidiOutput, EachFailedCommandReportsItsNumberAndText)
{
    struct Case {
        quint8 action;
        const char *call;
        qint32 error;
        const char *text;
    };
    const Case cases[] = {
        {MidiOutput::ActionClose, "close", 4, "Not Closed"},
        {MidiOutput::ActionReset, "reset", 6, "On RESET"},
        {MidiOutput::ActionStart, "start", 1, "Not Started"},
        {MidiOutput::ActionStop, "stop", 5, "On STOP"},
        {MidiOutput::ActionQueue, "queue", 7, "On QUEUE"},
        {MidiOutput::ActionSend, "send", 8, "On SEND"},
        {MidiOutput::ActionPause, "pause", 9, "Not Paused"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        Recorded r;
        MidiOutput out;
        out.setMessage(0x90);
        out.setAction(c.action);
        // With no preset result the first call succeeds.
        EXPECT_EQ(out.Error(), 0);
        // A result whose low 16 bits are 0 is a failure too.
        r.engine.results[c.call] = 0x10000;
        out.setAction(c.action);
        EXPECT_EQ(out.Error(), c.error);
        EXPECT_EQ(out.LastError(), c.text);
    }
}

TEST(MidiOutput, SendPassesOnlyTheMessageAndQueuePassesEverything)
{
    Recorded r;
    MidiOutput out;
    out.setMessage(0x90);
    out.setData1(60);
    out.setData2(100);
    out.setTime(5);
    out.setMessageTag(7);
    out.setSysExP(9);
    out.setAction(MidiOutput::ActionSend);
    const OutputEvent &sent = r.engine.lastEvent;
    // Send passes the status and data bytes only, so time, tag and store reference all go out as
    // zero.
    EXPECT_EQ(sent.time, 0);
    EXPECT_EQ(sent.tag, 0);
    EXPECT_EQ(sent.sysExP, 0u);
    EXPECT_EQ(sent.status, 0x90);
    EXPECT_EQ(sent.data1, 60);
    EXPECT_EQ(sent.data2, 100);

    out.setAction(MidiOutput::ActionQueue);
    const OutputEvent &queued = r.engine.lastEvent;
    EXPECT_EQ(queued.time, 5);
    EXPECT_EQ(queued.tag, 7);
    EXPECT_EQ(queued.sysExP, 9u);
}

TEST(MidiOutput, SysExGoesInItsRecordAndAnOversizedBufferIsRefused)
{
    Recorded r;
    MidiOutput out;
    out.setMessage(0xF0);
    out.setBuffer(QByteArray::fromHex("F07E7F0901F7"));
    out.setAction(MidiOutput::ActionSend);
    EXPECT_EQ(out.Error(), 0);
    ASSERT_EQ(r.engine.calls.back(), "sysex");
    EXPECT_EQ(r.engine.lastSysex.length, 6);
    EXPECT_EQ(QByteArray(r.engine.lastSysex.data, 6), QByteArray::fromHex("F07E7F0901F7"));
    // The sysex record is 250 bytes padded with spaces after the message.
    EXPECT_EQ(r.engine.lastSysex.data[6], ' ');
    EXPECT_EQ(r.engine.lastSysex.data[249], ' ');

    r.engine.calls.clear();
    // One byte over the record's 250 is refused before any engine call.
    out.setBuffer(QByteArray(251, '\x10'));
    out.setAction(MidiOutput::ActionSend);
    EXPECT_EQ(out.Error(), 8);
    EXPECT_EQ(out.LastError(), "On SEND (Sysex)");
    EXPECT_TRUE(r.engine.calls.empty());
}

TEST(MidiOutput, OpenClosesFirstAndStopsWhenThatFails)
{
    Recorded r;
    FakeMessageBoxes boxes;
    MidiOutput out;
    // An engine that reads as open is closed before opening. If that close fails, the open stops
    // with error 2 and shows no box.
    r.engine.statusValue = MidiEngine::Open;
    r.engine.results["close"] = 0;
    out.setAction(MidiOutput::ActionOpen);
    EXPECT_EQ(out.Error(), 2);
    EXPECT_EQ(out.LastError(), "Not Closed (On Open)");
    EXPECT_EQ(r.engine.calls, (std::vector<std::string>{"close"}));
    EXPECT_TRUE(boxes.shown.isEmpty());

    r.engine.results["close"] = 1;
    // The device ID is passed to the open, and the handle it returns is kept as hMidiDevice.
    r.engine.results["open"] = 77;
    out.setDeviceID(3);
    out.setAction(MidiOutput::ActionOpen);
    EXPECT_EQ(out.Error(), 0);
    EXPECT_EQ(r.engine.lastArgs[0], 3);
    EXPECT_EQ(out.hMidiDevice(), 77);
}

TEST(MidiOutput, AFailedOpenShowsTheDeviceInABox)
{
    Recorded r;
    FakeMessageBoxes boxes;
    r.engine.devices[2] = caps("Keyboard:Port 1", 1);
    MidiOutput out;
    out.setDeviceID(2);
    r.engine.results["open"] = 0;
    out.setAction(MidiOutput::ActionOpen);
    EXPECT_EQ(out.Error(), 3);
    EXPECT_EQ(out.LastError(), "Not Opened");
    ASSERT_EQ(boxes.shown.size(), 1);
    // The box names the device by the product name that the engine reports for the chosen ID.
    EXPECT_EQ(boxes.shown[0].text, "Error on OPEN: Keyboard:Port 1");
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_TRUE(boxes.shown[0].foreground);
}

TEST(MidiOutput, StartRunsTheHookThenStartsWithThePlayersValues)
{
    Recorded r;
    MidiOutput out;
    // Setting the playback rate is sent to the engine at once as a tempo call.
    out.setPlayBackRate(-20);
    EXPECT_EQ(r.engine.calls.back(), "tempo");
    EXPECT_EQ(r.engine.lastArgs[0], -20);
    out.setBeforeStartHook([&] { r.engine.calls.push_back("hook"); });
    out.setStartArgsSource([] { return MidiOutput::StartArgs{1500, true, -3}; });
    r.engine.calls.clear();
    out.setAction(MidiOutput::ActionStart);
    // The hook runs before the start. The start takes the three values from the args source and
    // the rate as its fourth argument.
    EXPECT_EQ(r.engine.calls, (std::vector<std::string>{"hook", "start"}));
    EXPECT_EQ(r.engine.lastArgs[0], 1500);
    EXPECT_EQ(r.engine.lastArgs[1], 1);
    EXPECT_EQ(r.engine.lastArgs[2], -3);
    EXPECT_EQ(r.engine.lastArgs[3], -20);

    out.setSongMessageCount(4321);
    // A reset passes the song's message count.
    out.setAction(MidiOutput::ActionReset);
    EXPECT_EQ(r.engine.lastArgs[0], 4321);
}

TEST(MidiOutput, CountsAndDescribesDevices)
{
    {
        Recorded r; // no mapper, no ports
        EXPECT_EQ(MidiOutput().DeviceCount(), 0);
    }
    Recorded r;
    MidiOutput out; // made before the engine knows its devices, as the player's is
    r.engine.devices[-1] = caps("Built-in synthesizer", 7);
    r.engine.devices[0] = caps("A:1", 1);
    r.engine.devices[2] = caps("C:1", 1);
    r.engine.ports = 3; // port 1 cannot be described
    // The count follows the engine's ports. The entry at -1 adds nothing to it, and port 1, which
    // has no description, still counts.
    EXPECT_EQ(out.DeviceCount(), 3);
    out.setDeviceID(0);
    EXPECT_EQ(out.ProductName(), "A:1");
    EXPECT_EQ(out.DeviceType(), 1);
    EXPECT_EQ(out.DriverVersion(), 0x2345);
    out.setDeviceID(1);
    EXPECT_EQ(out.ProductName(), "");
    EXPECT_EQ(out.DeviceType(), 0);
    EXPECT_EQ(out.DriverVersion(), 0);
}

TEST(MidiOutput, TheMapperIsTheBuiltInSynthesizer)
{
    VirtualClock clock;
    // The sequencer path does not exist, so only the built-in synthesizer is listed, at ID -1.
    SystemOutputDevices devices(SystemOutputDevices::Options{{}, {}, {}, "/nonexistent/seq"});
    TimedMidiEngine engine(clock, devices);
    installMidiEngine(&engine);
    MidiOutput out;
    EXPECT_EQ(out.DeviceCount(), 1);
    out.setDeviceID(-1);
    EXPECT_EQ(out.DeviceID(), -1);
    EXPECT_EQ(out.ProductName(), "Built-in synthesizer");
    EXPECT_EQ(out.DeviceType(), OutputDeviceCaps::Synth);
    out.setDeviceID(4);
    EXPECT_EQ(out.ProductName(), "");
    // The engine is a local of this test, so it must be removed before the test returns.
    installMidiEngine(nullptr);
}

TEST(MidiOutput, PlaysThroughTheEngineAndReportsThePositionOnlyWhilePlaying)
{
    EngineHarness h;
    // This initializes the engine's output for the built-in synthesizer before MidiOutput opens
    // it.
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    MidiOutput out;
    out.setDeviceID(-1);
    out.setAction(MidiOutput::ActionOpen);
    ASSERT_EQ(out.Error(), 0);
    // State reads 1 once open, 2 while playing, 4 when paused, 1 again after stop and 0 once
    // closed.
    EXPECT_EQ(out.State(), 1);
    out.setTime(100);
    out.setMessage(0x90);
    out.setData1(60);
    out.setData2(100);
    out.setAction(MidiOutput::ActionQueue);
    out.setAction(MidiOutput::ActionStart);
    h.clock.advanceToMs(250);
    EXPECT_EQ(out.State(), 2);
    // By 250 ms the note queued at 100 ms has been sent. The position is the clock time while
    // playing and -1 at any other time.
    EXPECT_EQ(out.MidiSongPosition(), 250);
    EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{{0x90, 60, 100}}));
    out.setAction(MidiOutput::ActionPause);
    EXPECT_EQ(out.State(), 4);
    EXPECT_EQ(out.MidiSongPosition(), -1);
    out.setAction(MidiOutput::ActionStop);
    EXPECT_EQ(out.State(), 1);
    EXPECT_EQ(out.MidiSongPosition(), -1);
    out.setAction(MidiOutput::ActionClose);
    EXPECT_EQ(out.State(), 0);
}
