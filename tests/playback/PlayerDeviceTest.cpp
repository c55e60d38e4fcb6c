/*
 * Checks how PlayerDevice::loadDevice picks the MIDI output from MIDIDEVICE in the [LOAD] section
 * of ZELVIO.INI. The fixture writes that file into a temporary application home, and it loads
 * language catalogue 0 so that GetMessageText gives the texts the message boxes must match. Each
 * test initialises output with mMidiOutInit before it builds a MidiOutput and a PlayerDevice. The
 * checks cover the fallback to device -1, a failure that ends the program, and the built-in
 * synthesizer with no sound device.
 */
#include "playback/player/PlayerDevice.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/sound/SystemOutputDevices.h"
#include "playback/MidiOutput.h"
#include "support/EngineHarness.h"
#include "support/FakeCoreServices.h"
#include "support/FakeMessageBoxes.h"
#include "support/TempAppHome.h"

#include <gtest/gtest.h>

namespace {
struct PlayerDeviceTest : ::testing::Test {
    // The expected box texts come from GetMessageText, which needs the languages loaded before any
    // test runs.
    PlayerDeviceTest()
    {
        InitLanguages();
        useLanguageCatalogue(0);
    }

    // Writes `contents` as the whole INI file and returns an IniFile over it.
    IniFile settingsWith(const QByteArray &contents)
    {
        home.writeFile("ZELVIO.INI", contents);
        return IniFile(home.appFolder() + "ZELVIO.INI");
    }

    TempAppHome home;
    FakeMessageBoxes boxes;
    FakeCoreServices core;
};
} // namespace

// When device 1 fails to open, a single box names it, device -1 opens instead, and the program
// goes on.
TEST_F(PlayerDeviceTest, AConfiguredDeviceThatFailsFallsBackToTheMapperAndKeepsTheSetting)
{
    EngineHarness h(2);
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    h.devices.output(1).failOpen(true);
    IniFile ini = settingsWith("[LOAD]\nMIDIDEVICE=1\n");
    MidiOutput out;
    PlayerDevice device(out, core);

    EXPECT_TRUE(device.loadDevice(ini));
    ASSERT_EQ(boxes.shown.size(), 1); // the player's, naming the device
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(704) + "\nCapture 1\n" + GetMessageText(705));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_TRUE(boxes.shown[0].foreground);
    EXPECT_EQ(device.MidiOutDevice, -1);
    EXPECT_TRUE(h.devices.output(-1).isOpen());
    // The fallback is not written back, so the file still names device 1.
    EXPECT_EQ(ini.readString("LOAD", "MIDIDEVICE", ""), "1");
    EXPECT_TRUE(core.endCodes.isEmpty());
}

TEST_F(PlayerDeviceTest, WithoutTheKeyTheMapperOpensDirectly)
{
    EngineHarness h(2);
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    MidiOutput out;
    PlayerDevice device(out, core);
    // The file has a [LOAD] section but no MIDIDEVICE key, so device -1 opens without any box.
    EXPECT_TRUE(device.loadDevice(settingsWith("[LOAD]\nSoundFont=x\n")));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(out.DeviceID(), -1);
    EXPECT_TRUE(h.devices.output(-1).isOpen());
    EXPECT_FALSE(h.devices.output(0).isOpen());

    // Reopening closes the open device first.
    device.MidiOutDevice = 0;
    EXPECT_TRUE(device.OpenMidiOutDevice());
    EXPECT_FALSE(h.devices.output(-1).isOpen());
    EXPECT_TRUE(h.devices.output(0).isOpen());
    device.CloseMidiOutput();
    // CloseMidiOutput leaves the output in state 0.
    EXPECT_EQ(out.State(), 0);
}

// With no devices and device -1 failing too, the user sees two boxes: first the device text, then
// the critical text 690. The sound panel opens once and the program gets end code 1.
TEST_F(PlayerDeviceTest, WhenNothingOpensTheProgramEndsAfterTellingTheUser)
{
    EngineHarness h(0);
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    h.devices.output(-1).failOpen(true);
    MidiOutput out;
    PlayerDevice device(out, core);
    EXPECT_FALSE(device.loadDevice(settingsWith("")));
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(706) + "\n" + GetMessageText(705));
    EXPECT_EQ(boxes.shown[1].text, GetMessageText(690));
    EXPECT_EQ(boxes.shown[1].icon, MessageBoxes::Critical);
    EXPECT_EQ(core.soundPanelOpened, 1);
    EXPECT_EQ(core.endCodes, QList<int>{1});
}

// The sequencer path does not exist and the engine runs on a virtual clock. Device -1 then opens
// the synthesizer silently, and the notice goes to panel 1 instead of a box.
TEST_F(PlayerDeviceTest, WithoutASoundDeviceTheSynthesizerOpensSilentlyWithItsNotice)
{
    VirtualClock clock;
    SystemOutputDevices devices(SystemOutputDevices::Options{
        {},
        [] { return std::string("/usr/share/sounds/sf2/TimGM6mb.sf2"); },
        {},
        "/nonexistent/seq"});
    TimedMidiEngine engine(clock, devices);
    installMidiEngine(&engine);
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    {
        MidiOutput out;
        PlayerDevice device(out, core);
        EXPECT_TRUE(device.loadDevice(settingsWith("[LOAD]\nMIDIDEVICE=-1\n")));
        EXPECT_TRUE(out.Silent());
        EXPECT_EQ(core.panels.value(1), GetMessageText(MessageNumber::SilentSynthesizer));
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    engine.finalize();
    installMidiEngine(nullptr);
}
