// The mixer's load, its channel strips and switches, checked on the engine's capture output.

#include "MixerFixture.h"

#include "core/ZelLocalize.h"
#include "mixer/ConsolePalette.h"
#include "mixer/LevelMeter.h"
#include "platform/queue/MidiCodes.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace ConsolePalette;

namespace {

// Keeps note-on messages on any channel, matched by the high nibble of the status byte.
std::vector<MidiBytes> notesOf(const std::vector<MidiBytes> &sent)
{
    std::vector<MidiBytes> notes;
    for (const MidiBytes &m : sent)
        if ((m[0] & 0xF0) == Midi::NoteOn)
            notes.push_back(m);
    return notes;
}

} // namespace

TEST(MixerLoad, WithoutSettingsHasTheDefaultControllersMastersAndStrips)
{
    MixerFixture f;
    const ControllerTable &t = f.w.controllers();
    // With no [CONTROLLERS] section, the table is volume, pan, chorus and reverb.
    EXPECT_EQ(t.ControllerNumbers, (QList<int>{7, 10, 93, 91}));
    EXPECT_EQ(t.ControllerNames, (QStringList{"Volume", "Pan", "Chorus", "Reverb"}));
    EXPECT_EQ(f.w.sliMC(0)->minimum(), 0);
    EXPECT_EQ(f.w.sliMC(0)->maximum(), 127);
    // The volume master runs from 0 to 127 and starts at 100, while the other masters run from
    // -100 to 100 and start at 0.
    EXPECT_EQ(f.w.sliMC(0)->value(), 100);
    EXPECT_EQ(f.w.sliMC(0)->toolTip(), "Volume=100");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(f.w.sliMC(i)->minimum(), -100);
        EXPECT_EQ(f.w.sliMC(i)->maximum(), 100);
        EXPECT_EQ(f.w.sliMC(i)->value(), 0);
        EXPECT_TRUE(f.w.sliMC(i)->isVisible());
        // Master labels show at most the first seven characters of the name.
        EXPECT_EQ(f.w.lblMast(i)->text(), t.ControllerNames[i].left(7));
    }
    // There are only four controllers, so the fifth master stays hidden.
    EXPECT_FALSE(f.w.sliMC(4)->isVisible());
    EXPECT_EQ(f.channels.masterControllers().numbers, (QList<int>{7, 10, 93, 91}));

    for (int ch = 0; ch < 16; ++ch) {
        // Each strip's on button shows its channel counted from one, in two digits, from 01 to 16.
        EXPECT_EQ(f.w.picMidi(ch)->cmdOn()->text(), QString("%1").arg(ch + 1, 2, 10, QChar('0')));
        const int defaults[] = {127, 64, 0, 0};
        for (int entry = 0; entry < 4; ++entry)
            EXPECT_EQ(f.slider(ch, entry)->value(), defaults[entry]);
        EXPECT_EQ(f.panel(ch), Green);
        // Strips stack downward, each one strip height below the last.
        EXPECT_EQ(f.w.picMidi(ch)->y(), f.w.picMidi(0)->y() + ch * f.w.picMidi(0)->height());
    }
    QLabel *drums = f.w.picMidi(9)->lblProgram();
    // Channel 9 (the tenth) is labelled as drums from message 574, in dark red bold, while other
    // strips start with no program name.
    EXPECT_EQ(drums->text(), GetMessageText(574));
    EXPECT_EQ(drums->text(), "Drums");
    EXPECT_EQ(textColour(drums), DarkRed);
    EXPECT_TRUE(drums->font().bold());
    EXPECT_TRUE(f.w.picMidi(0)->lblProgram()->text().isEmpty());
}

TEST(MixerLoad, TheEngineScalesQueuedControllersByTheLoadedMasters)
{
    MixerFixture f("[SETUP]\nC91=50\n");
    EngineHarness::queue(0, 0xB0, 7, 127);
    EngineHarness::queue(0, 0xB0, 10, 64);
    EngineHarness::queue(0, 0xB0, 93, 64);
    EngineHarness::queue(0, 0xB0, 91, 64);
    mMidiOutStart(0, 0, 0, 0);
    f.engine.clock.advanceByMs(10);
    // Volume 127 under master 100 leaves as 100, pan and chorus pass unchanged under master 0, and
    // reverb 64 under master 50 leaves as 95.
    EXPECT_EQ(f.takeSent(),
              (std::vector<MidiBytes>{cc(0, 7, 100), cc(0, 10, 64), cc(0, 93, 64), cc(0, 91, 95)}));
}

TEST(MixerLoad, ConfiguredControllerDrivesItsSliderAndMaster)
{
    MixerFixture f("[CONTROLLERS]\n2=71,Resonance,-100,100\n");
    f.startSong({3});
    f.slider(3, 2)->setValue(100);
    // Entry 2 of the strip now sends controller 71, unscaled while its master is 0.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(3, 71, 100)}));
    EXPECT_EQ(f.slider(3, 2)->toolTip(), "Resonance=100");
    f.w.sliMC(2)->setValue(50);
    // Master 50 moves 100 to 113, just as it moved 64 to 95 above: half way toward 127, with the
    // half dropped.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(3, 71, 113)}));
    // The master is saved as C71, after its controller's number.
    EXPECT_EQ(f.setup("C71"), "50");
}

TEST(MixerLoad, WideMasterRangesNeverSendMoreThanADataByte)
{
    MixerFixture f("[CONTROLLERS]\n2=74,Wide,0,300\n3=75,Deep,-1000,1000\n");
    f.startSong({0});
    f.w.sliMC(2)->setValue(300);
    f.w.sliMC(3)->setValue(1000);
    f.slider(0, 2)->setValue(100);
    f.slider(0, 3)->setValue(100);
    // The masters resend the stored 0, the first scaled to 0, the second far above 127.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(0, 74, 0), cc(0, 75, 127), cc(0, 74, 127),
                                                    cc(0, 75, 127)}));
    // The engine scales the song's own messages the same way.
    EngineHarness::queue(0, 0xB1, 74, 127);
    mMidiOutStart(0, 0, 0, 0);
    f.engine.clock.advanceByMs(10);
    // Channel 1's 127 for controller 74 under master 300 also leaves as 127.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(1, 74, 127)}));
}

TEST(MixerLoad, AnUnsplittableControllersKeyIsNamedInTheStatusBar)
{
    MixerFixture f("[CONTROLLERS]\n2=71,Resonance\n");
    // A key without both range fields is rejected, and the default controllers stay.
    EXPECT_EQ(f.w.controllers().ControllerNumbers, (QList<int>{7, 10, 93, 91}));
    // The status bar's panel 2 names the bad key as message 2080 followed by "2".
    EXPECT_EQ(f.frame.panelText(2), GetMessageText(2080) + "2");
    EXPECT_TRUE(f.frame.panelText(2).contains("[CONTROLLERS]"));
}

TEST(MixerStrip, SongStartResetsValuesAndDisablesEveryStrip)
{
    MixerFixture f;
    f.startSong({0, 4});
    f.channels.songControlChange(4, 7, 12);
    f.channels.songControlChange(4, 91, 99);
    f.slider(0, 1)->setValue(20);
    f.takeSent();
    // A second start with no channels sounded clears the first song's changes.
    f.startSong();
    for (int ch = 0; ch < 16; ++ch) {
        EXPECT_EQ(f.channels.controllerValue(0, ch), 127);
        EXPECT_EQ(f.channels.controllerValue(1, ch), 64);
        EXPECT_EQ(f.channels.controllerValue(2, ch), 0);
        EXPECT_EQ(f.channels.controllerValue(3, ch), 0);
        // Until its channel sounds, each strip is disabled and its panel red.
        EXPECT_FALSE(f.w.picMidi(ch)->isEnabled());
        EXPECT_EQ(f.panel(ch), Red);
        EXPECT_FALSE(f.channels.channelOn(ch));
        EXPECT_FALSE(f.channels.channelUsed(ch));
    }
    EXPECT_EQ(f.slider(0, 1)->value(), 64);
    EXPECT_TRUE(f.takeSent().empty()) << "the reset routines send nothing";
}

TEST(MixerStrip, TheEventHandlersDisplaysAndSongValuesReachTheStrip)
{
    MixerFixture f;
    f.startSong({4});
    f.mixer.setPgrMidi(4, 100);
    // The level bar's value reads back as set.
    EXPECT_EQ(f.mixer.pgrMidi(4), 100);
    EXPECT_EQ(f.w.picMidi(4)->ppgrMidi()->value(), 100);
    f.mixer.setLblOnColour(4, 0x0000FF); // 0xBBGGRR: red
    EXPECT_EQ(f.w.picMidi(4)->lblOn()->palette().color(QPalette::Window), QColor(Qt::red));
    // Clearing the light gives it the strip's own background.
    f.mixer.clearLblOn(4);
    EXPECT_EQ(f.w.picMidi(4)->lblOn()->palette().color(QPalette::Window),
              f.w.picMidi(4)->palette().color(QPalette::Window));
    // The song's own values move the sliders; the engine has sent them, the mixer sends
    // nothing more.
    f.channels.songControlChange(4, 7, 90);
    f.channels.songControlChange(4, 91, 33);
    EXPECT_EQ(f.channels.controllerValue(0, 4), 90);
    EXPECT_EQ(f.slider(4, 0)->value(), 90);
    EXPECT_EQ(f.slider(4, 0)->toolTip(), "Volume=90");
    EXPECT_EQ(f.slider(4, 3)->value(), 33);
    // Resetting one channel puts its sliders and stored values back to 127, 64, 0 and 0.
    f.channels.resetChannelControllers(4);
    EXPECT_EQ(f.slider(4, 0)->value(), 127);
    EXPECT_EQ(f.slider(4, 3)->value(), 0);
    EXPECT_EQ(f.channels.controllerValue(3, 4), 0);
    // Neither the song's values nor the reset are sent from the mixer.
    EXPECT_TRUE(f.takeSent().empty());
}

TEST(MixerStrip, SlidersOfAnOnChannelSendScaledByTheMaster)
{
    MixerFixture f;
    f.startSong({0});
    f.slider(0, 0)->setValue(100);
    f.slider(0, 0)->setValue(127);
    f.slider(0, 1)->setValue(0);
    // Under master 100, a slider at 100 gives 100 × 100/127 = 78.7 and sends 78, a slider at 127
    // sends the master's 100, and pan at 0 is not scaled.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(0, 7, 78), cc(0, 7, 100), cc(0, 10, 0)}));
    EXPECT_EQ(f.slider(0, 0)->toolTip(), "Volume=127");
}

TEST(MixerStrip, AnOffChannelKeepsItsValuesUntilSwitchedOn)
{
    MixerFixture f;
    f.startSong({1});
    f.slider(1, 0)->setValue(100);
    f.slider(1, 1)->setValue(30);
    // Switches channel 1 off, which turns its panel red.
    f.w.cmdOn_Click(1);
    EXPECT_EQ(f.panel(1), Red);
    f.takeSent();
    f.slider(1, 0)->setValue(50);
    // While the channel is off, a slider move is neither sent nor stored, and only the tooltip
    // follows it.
    EXPECT_TRUE(f.takeSent().empty());
    EXPECT_EQ(f.slider(1, 0)->toolTip(), "Volume=50");
    EXPECT_EQ(f.channels.controllerValue(0, 1), 100);
    f.w.cmdOn_Click(1);
    EXPECT_EQ(f.panel(1), Green);
    // Switching on resends the stored values, not the slider's 50: 100 scaled to 78, then pan 30
    // and the two zeros.
    EXPECT_EQ(f.takeSent(),
              (std::vector<MidiBytes>{cc(1, 7, 78), cc(1, 10, 30), cc(1, 93, 0), cc(1, 91, 0)}));
    EXPECT_EQ(f.slider(1, 0)->value(), 100) << "the slider shows what the channel sent";
}

TEST(MixerStrip, MutingSilencesTheQueuedNotesAndUnmutingBringsThemBack)
{
    MixerFixture f;
    f.startSong({0});
    EngineHarness::queue(1000, Midi::NoteOn, 60, 100);
    EngineHarness::queue(2000, Midi::NoteOn, 62, 100);
    mMidiOutStart(0, 0, 0, 0);
    f.w.cmdOn_Click(0);
    // Muting sends volume 0 at once.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(0, 7, 0)}));
    EXPECT_TRUE(f.channels.channelMuted(0));
    f.engine.clock.advanceToMs(1500);
    // The engine drops the note queued at 1000 ms while the channel is muted.
    EXPECT_TRUE(notesOf(f.takeSent()).empty());
    f.w.cmdOn_Click(0);
    EXPECT_FALSE(f.channels.channelMuted(0));
    f.engine.clock.advanceToMs(2500);
    // Only the note at 2000 ms, after the unmute, goes out.
    EXPECT_EQ(notesOf(f.takeSent()), (std::vector<MidiBytes>{{0x90, 62, 100}}));
}

TEST(MixerStrip, RightPressOnThePanSliderCentresIt)
{
    MixerFixture f;
    f.startSong({2});
    f.slider(2, 1)->setValue(10);
    f.takeSent();
    QTest::mousePress(f.slider(2, 1), Qt::RightButton);
    EXPECT_EQ(f.slider(2, 1)->value(), 64);
    // The centring is sent like any other move.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(2, 10, 64)}));
}

TEST(MixerSolo, SoloLowersTheOthersAndEndsOnAnySoloButton)
{
    MixerFixture f;
    Settings::instance().mixer.SoloLevel = 32;
    f.w.sliMC(0)->setValue(127);
    f.startSong({0, 1, 2});
    f.slider(1, 0)->setValue(100);
    f.takeSent();

    f.w.cmdSolo_Click(2);
    const std::vector<MidiBytes> sent = f.takeSent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], cc(0, 7, 32));
    // The other channels drop to the solo level under master 127: 127 × 32/127 = 32, and 100 ×
    // 32/127 = 25.2, sent as 25.
    EXPECT_EQ(sent[1], cc(1, 7, 25));
    EXPECT_EQ(f.channels.soloChannel(), 2);
    for (int ch = 0; ch < 16; ++ch) {
        EXPECT_EQ(f.panel(ch), ch == 2 ? Green : Red) << ch;
        EXPECT_EQ(f.w.picMidi(ch)->isEnabled(), ch == 2) << ch;
    }
    // The melody and chorus panels are disabled while a solo runs.
    EXPECT_FALSE(f.w.picMelody()->isEnabled());
    EXPECT_FALSE(f.w.picChorus()->isEnabled());

    // The engine lets only the soloed channel sound.
    EngineHarness::queue(100, 0x90, 60, 100);
    EngineHarness::queue(100, 0x92, 60, 100);
    mMidiOutStart(0, 0, 0, 0);
    f.engine.clock.advanceToMs(200);
    // Only the note on channel 2 (0x92) leaves.
    EXPECT_EQ(notesOf(f.takeSent()), (std::vector<MidiBytes>{{0x92, 60, 100}}));

    // The soloed channel's own button only beeps.
    f.w.cmdOn_Click(2);
    // The soloed channel cannot be switched off, so its button gives a beep and sends nothing.
    EXPECT_EQ(f.beeper.count, 1);
    EXPECT_TRUE(f.takeSent().empty());

    // The solo button of a channel that has not sounded also ends the solo.
    f.w.cmdSolo_Click(5);
    EXPECT_EQ(f.channels.soloChannel(), -1);
    // Each channel that had sounded gets all four controllers back under master 127, so 127 stays
    // 127 and 100 stays 100.
    EXPECT_EQ(f.takeSent(),
              (std::vector<MidiBytes>{cc(0, 7, 127), cc(0, 10, 64), cc(0, 93, 0), cc(0, 91, 0),
                                      cc(1, 7, 100), cc(1, 10, 64), cc(1, 93, 0), cc(1, 91, 0),
                                      cc(2, 7, 127), cc(2, 10, 64), cc(2, 93, 0), cc(2, 91, 0)}));
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ(f.panel(ch), ch <= 2 ? Green : Red) << ch;
    EXPECT_TRUE(f.w.picMelody()->isEnabled());
}

TEST(MixerSolo, EndingASoloUnmutesTheChannelsItShowsOn)
{
    MixerFixture f;
    f.startSong({0, 1});
    f.w.cmdOn_Click(1);
    EXPECT_TRUE(f.channels.channelMuted(1));
    f.w.cmdSolo_Click(0);
    f.w.cmdSolo_Click(0);
    // Ending the solo switches channel 1 on and clears its mute, so its note plays.
    EXPECT_TRUE(f.channels.channelOn(1));
    EXPECT_FALSE(f.channels.channelMuted(1));
    EngineHarness::queue(100, 0x91, 60, 100);
    mMidiOutStart(0, 0, 0, 0);
    f.engine.clock.advanceToMs(200);
    EXPECT_EQ(notesOf(f.takeSent()).size(), 1u);
}

TEST(MixerSolo, ASoloFirstEndsTheDispatchersDrumsAndBassSolo)
{
    MixerFixture f;
    coreState().DrumsBassSolo = true;
    f.w.cmdSolo_Click(3);
    // The mixer's solo clears the dispatcher's drums and bass solo flag.
    EXPECT_FALSE(coreState().DrumsBassSolo);
    EXPECT_EQ(f.channels.soloChannel(), 3);
}

TEST(MixerSwitches, MelodySwitchMutesTheMelodyChannelAndBringsItBack)
{
    MixerFixture f;
    f.channels.setMelodyChannel(3);
    f.startSong({3});
    f.w.cmdMelody_Click();
    // Switching the melody off sends volume 0 to the melody channel.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(3, 7, 0)}));
    EXPECT_EQ(f.panel(3), Red);
    EXPECT_EQ(panelColour(f.w.picMelody()), Red);
    EXPECT_TRUE(f.channels.melodySwitchedOff());

    f.w.cmdOn_Click(3);
    // While the melody switch is off, the strip's own button only beeps.
    EXPECT_EQ(f.beeper.count, 1);
    EXPECT_TRUE(f.takeSent().empty());

    f.w.cmdMelody_Click();
    EXPECT_EQ(f.takeSent(),
              (std::vector<MidiBytes>{cc(3, 7, 100), cc(3, 10, 64), cc(3, 93, 0), cc(3, 91, 0)}));
    EXPECT_EQ(f.panel(3), Green);
    EXPECT_EQ(panelColour(f.w.picMelody()), Green);
}

TEST(MixerSwitches, TheMelodyButtonShowsTheSwitchWhoeverSetsIt)
{
    MixerFixture f;
    f.startSong({3});
    f.channels.setMelodySwitchedOff(true);
    // The melody panel follows the channel mixer's flag even when the mixer's button was not used.
    EXPECT_EQ(panelColour(f.w.picMelody()), Red);
    f.channels.setMelodySwitchedOff(false);
    EXPECT_EQ(panelColour(f.w.picMelody()), Green);
}

TEST(MixerSwitches, ChorusWithTheEmulatorSendsTheVocalistInstrument)
{
    MixerFixture f;
    Settings &s = Settings::instance();
    s.player.ChorusEmulator = true;
    s.player.ChorusOn = false;
    s.player.ChorusMSB = 0;
    s.player.ChorusLSB = 0;
    // These settings become the bank selects (controllers 0 and 32) and the program change 52 on
    // channel 15 below.
    s.player.ChorusProgram = 52;
    f.player.vocalist = true;
    sharedState().player.Playing = true;
    f.startSong();
    f.w.cmdChorus_Click();
    EXPECT_TRUE(s.player.ChorusOn);
    EXPECT_EQ(panelColour(f.w.picChorus()), Green);
    // The vocalist channel has not sounded: only the vocalist instrument goes out.
    EXPECT_EQ(f.takeSent(),
              (std::vector<MidiBytes>{
                  cc(15, 0, 0), cc(15, 32, 0), {0xCF, 52}, cc(15, 93, 127), cc(15, 91, 110)}));
}

TEST(MixerSwitches, ChorusOffMutesASoundingVocalistAndHoldsItsButton)
{
    MixerFixture f;
    Settings::instance().player.ChorusOn = true;
    Settings::instance().player.ChorusEmulator = false;
    f.player.vocalist = true;
    sharedState().player.Playing = true;
    f.startSong({15});
    f.w.cmdChorus_Click();
    EXPECT_FALSE(Settings::instance().player.ChorusOn);
    // The sounding vocalist channel 15 is muted with volume 0.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(15, 7, 0)}));
    f.w.cmdOn_Click(15);
    // While chorus is off, the vocalist strip's button only beeps.
    EXPECT_EQ(f.beeper.count, 1);
    f.w.cmdChorus_Click();
    // Turning chorus back on restores the volume first: 127 under master 100 gives 100.
    EXPECT_EQ(f.takeSent().front(), cc(15, 7, 100));
    EXPECT_TRUE(f.fakes.log.starting("SendInstrument").isEmpty()) << "the emulator is off";
}

TEST(MixerSwitches, VocalistEmulatorBoxReinitialisesTheEngine)
{
    MixerFixture f;
    Settings::instance().player.TimerAccuracy = 3;
    // click() toggles the box and runs its handler.
    ASSERT_TRUE(f.w.chkVocal()->isChecked()) << "the emulator is on by default";
    f.w.chkVocal()->click();
    EXPECT_FALSE(Settings::instance().player.ChorusEmulator);
    EXPECT_EQ(textColour(f.w.chkVocal()), Red);
    // Switching the emulator off reinitialises the engine once, with TimerAccuracy 3 as the last
    // argument.
    EXPECT_EQ(f.fakes.log.calls, QStringList{"mMidiOutInit(0,0,0,0,3)"});
    f.fakes.log.calls.clear();
    f.w.chkVocal()->click();
    EXPECT_TRUE(Settings::instance().player.ChorusEmulator);
    EXPECT_EQ(textColour(f.w.chkVocal()), DarkGreen);
    // Switching the emulator on sends the vocalist instrument before the reinitialisation, whose
    // second argument becomes -1.
    EXPECT_EQ(f.fakes.log.calls,
              (QStringList{"SendInstrument(0,0,52,15,0)", "mMidiOutInit(0,-1,0,0,3)"}));
}

TEST(MixerStrip, WithoutAnOutputOfItsOwnTheMixerSendsThroughThePlayers)
{
    MixerFixture f;
    struct PlayerWithOutput : FakePlayer {
        using FakePlayer::FakePlayer;
        MidiOutput *output = nullptr;
        MidiOutput *midiOutput1() override { return output; }
    } player(f.fakes.log);
    // The mixer now reaches the player through the neighbours, and that player's output starts
    // null.
    neighbours().player = &player;
    f.mixer.setMidiOutput(nullptr);
    f.startSong({0});
    f.slider(0, 1)->setValue(0);
    EXPECT_TRUE(f.takeSent().empty()) << "no player output yet";
    player.output = &f.output;
    f.slider(0, 1)->setValue(10);
    // Once the player has an output, slider moves go out through it.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(0, 10, 10)}));
}

TEST(MixerStrip, ChannelDisplaysFollowTheLevelBarSetting)
{
    MixerFixture f;
    f.mixer.setLblOnColour(4, 0x0000FF);
    for (const bool progBar : {true, false}) {
        Settings::instance().mixer.ProgBar = progBar;
        // Applying the setting shows the level bar and hides the light on every checked strip when
        // ProgBar is set, and does the reverse when it is not.
        f.mixer.ApplyChannelDisplays();
        for (int ch : {0, 4, 15}) {
            EXPECT_EQ(f.w.picMidi(ch)->ppgrMidi()->isHidden(), !progBar) << ch;
            EXPECT_EQ(f.w.picMidi(ch)->lblOn()->isHidden(), progBar) << ch;
        }
        EXPECT_EQ(f.w.picMidi(4)->lblOn()->palette().color(QPalette::Window),
                  f.w.picMidi(4)->palette().color(QPalette::Window))
            << "the light takes the strip's colour";
    }
}
