// The mixer's master section: master sliders, fade-out, tempo and key, and the window itself.

#include "MixerFixture.h"

#include "mixer/ConsolePalette.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace ConsolePalette;

TEST(MixerMasters, AMasterMoveResendsEveryOnChannelAndIsSaved)
{
    MixerFixture f;
    f.startSong({0, 1});
    f.slider(1, 0)->setValue(100);
    f.takeSent();
    f.w.sliMC(0)->setValue(64);
    // Channel 0's slider sits at its default 127 and channel 1's at 100, and each is scaled by
    // 64/127: 127 becomes 64 and 100 becomes 50.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(0, 7, 64), cc(1, 7, 50)}));
    // The master is stored under C followed by its controller number.
    EXPECT_EQ(f.setup("C7"), "64");
    EXPECT_EQ(f.channels.masterControllers().scale[0], 64);
    EXPECT_EQ(f.w.sliMC(0)->toolTip(), "Volume=64");
}

TEST(MixerMasters, MastersBeyondTheStripSlidersUseTheStoredValues)
{
    MixerFixture f("[CONTROLLERS]\n2=93,Chorus,-100,100\n3=91,Reverb,-100,100\n"
                   "4=1,Modulation,0,127\n");
    f.startSong({2});
    f.channels.songControlChange(2, 1, 80);
    f.w.sliMC(4)->setValue(127);
    // Master 4 is controller 1, which has no strip slider, so its resend scales the song's stored
    // 80 by 127/127; the song's own change sent nothing from the mixer.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(2, 1, 80)}));
    EXPECT_EQ(f.setup("C1"), "127");
}

TEST(MixerMasters, RightPressResetsAndMasterLabelsShowAChangedMaster)
{
    MixerFixture f;
    f.channels.setSavedMasterLevel(90);
    f.w.sliMC(0)->setValue(40);
    f.w.sliMC(2)->setValue(-30);
    // A master moved away from its centre shows its label in red.
    EXPECT_EQ(textColour(f.w.lblMast(2)), Red);
    QTest::mousePress(f.w.sliMC(0), Qt::RightButton);
    QTest::mousePress(f.w.sliMC(2), Qt::RightButton);
    EXPECT_EQ(f.w.sliMC(0)->value(), 100);
    EXPECT_EQ(f.w.sliMC(2)->value(), 0);
    EXPECT_EQ(textColour(f.w.lblMast(2)), Black);
    // A right press on the volume master also drops the saved level to -1.
    EXPECT_EQ(f.channels.savedMasterLevel(), -1);
    EXPECT_EQ(f.setup("C93"), "0");
}

TEST(MixerMasters, AnyPressOnTheVolumeMasterForgetsTheSavedLevel)
{
    MixerFixture f;
    f.channels.setSavedMasterLevel(90);
    QTest::mousePress(f.w.sliMC(1), Qt::LeftButton, {}, QPoint(2, 2));
    // A press on the pan master leaves the saved level alone.
    EXPECT_EQ(f.channels.savedMasterLevel(), 90);
    QTest::mousePress(f.w.sliMC(0), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(f.channels.savedMasterLevel(), -1);
}

TEST(MixerMasters, WhileAMediaSongPlaysOnlyTheMediaVolumeFollows)
{
    MixerFixture f;
    f.startSong({0});
    sharedState().player.CurrentFileType = 2;
    f.w.sliMC(0)->setValue(80);
    f.w.sliMC(1)->setValue(-20);
    f.w.sliMC(2)->setValue(30);
    // With file type 2, the volume and pan masters reach the media player as volume and pan, and
    // the chorus master makes no call.
    EXPECT_EQ(f.fakes.log.calls, (QStringList{"MPEGSetVolume(80,0)", "MPEGSetVolume(80,-20)"}));
    EXPECT_TRUE(f.takeSent().empty());
    // The default "missing" comes back, so no master was written to the settings.
    EXPECT_EQ(f.setup("C7"), "missing");
}

// The player's stop puts the sliders back without a word to the output; the song's values
// stay until the next song.
TEST(MixerMasters, ResettingTheControlsAtAStopSendsAndStoresNothing)
{
    MixerFixture f;
    f.startSong({0});
    f.slider(0, 0)->setValue(10);
    f.slider(0, 1)->setValue(20);
    f.takeSent();
    f.mixer.ResetMixerControls();
    // The sliders return to 127 and 64, but the channel values stay at 10 and 20 until the next
    // song replaces them.
    EXPECT_TRUE(f.takeSent().empty());
    EXPECT_EQ(f.slider(0, 0)->value(), 127);
    EXPECT_EQ(f.slider(0, 1)->toolTip(), "Pan=64");
    EXPECT_EQ(f.channels.controllerValue(0, 0), 10);
    EXPECT_EQ(f.channels.controllerValue(1, 0), 20);
}

TEST(MixerFadeOut, FadesOverTheTimeLeftThenStopsAndRestoresTheMaster)
{
    MixerFixture f;
    f.startSong({0});
    f.takeSent();
    const qint64 t0 = f.nowMs();
    f.channels.FadeOut(3000);
    EXPECT_TRUE(f.channels.fadingOut()) << "the event handler sees the fade";
    f.advanceToMs(t0 + 1500);
    // Halfway through the fade, the volume master slider itself shows 50.
    EXPECT_EQ(f.w.sliMC(0)->value(), 50);
    EXPECT_EQ(f.takeSent().back(), cc(0, 7, 50)); // the slider's 127 scaled by 50 / 127
    EXPECT_EQ(f.setup("C7"), "missing") << "fading changes are not saved";
    f.advanceToMs(t0 + 2980);
    // At 2980 ms of 3000, the player has not yet been told to stop.
    EXPECT_TRUE(f.fakes.log.starting("StopSong").isEmpty());
    f.advanceToMs(t0 + 3000);
    EXPECT_FALSE(f.channels.fadingOut());
    EXPECT_EQ(f.fakes.log.starting("StopSong"), QStringList{"StopSong"});
    EXPECT_EQ(f.w.sliMC(0)->value(), 100);
    // The restore after the stop is saved, unlike the fade's steps.
    EXPECT_EQ(f.setup("C7"), "100");
}

TEST(MixerFadeOut, LongSongsFadeOverFadeOutTimeAndShortOnesStopAtOnce)
{
    MixerFixture f;
    const qint64 t0 = f.nowMs();
    f.channels.FadeOut(20000);
    // With default settings, a 20000 ms fade is cut to 4000 ms.
    f.advanceToMs(t0 + 3980);
    EXPECT_TRUE(f.channels.fadingOut());
    f.advanceToMs(t0 + 4000);
    EXPECT_FALSE(f.channels.fadingOut());
    EXPECT_EQ(f.fakes.log.starting("StopSong").size(), 1);

    // Below one second there is no fade: the song stops and the master stays at 100.
    f.channels.FadeOut(500);
    EXPECT_FALSE(f.channels.fadingOut());
    EXPECT_EQ(f.fakes.log.starting("StopSong").size(), 2);
    EXPECT_EQ(f.w.sliMC(0)->value(), 100);
}

TEST(MixerFadeOut, PausingEndsTheFadeWithTheMasterBackAndTheSongGoingOn)
{
    MixerFixture f;
    const qint64 t0 = f.nowMs();
    f.channels.FadeOut(3000);
    f.advanceToMs(t0 + 1000);
    EXPECT_LT(f.w.sliMC(0)->value(), 100);
    sharedState().player.Paused = true;
    // The pause is noticed at the next step, within 20 ms.
    f.advanceToMs(t0 + 1020);
    EXPECT_FALSE(f.channels.fadingOut());
    EXPECT_EQ(f.w.sliMC(0)->value(), 100);
    f.advanceToMs(t0 + 5000);
    EXPECT_TRUE(f.fakes.log.starting("StopSong").isEmpty());
    // Ending the fade does not unpause the song.
    EXPECT_TRUE(sharedState().player.Paused);
}

TEST(MixerTempoAndKey, ReadOutsAndThePlayBackRateFollowTheControls)
{
    MixerFixture f;
    struct Case {
        int value;
        const char *text;
    };
    // Tempo reads as a signed percentage, and the output's playback rate and the logged tempo call
    // take the same value.
    for (const Case c : {Case{5, "+5%"}, {-10, "-10%"}, {0, "+0%"}}) {
        f.w.udTempo()->setValue(c.value);
        EXPECT_EQ(f.w.lblpTempo()->text(), c.text);
        EXPECT_EQ(f.output.PlayBackRate(), c.value);
        EXPECT_EQ(f.fakes.log.calls.last(), QString("setTempoPercent(%1)").arg(c.value));
    }
    for (const Case c : {Case{2, "+2"}, {-3, "-3"}, {-12, "-12"}, {0, "+0"}}) {
        f.w.udTrans()->setValue(c.value);
        EXPECT_EQ(f.w.lblTrans()->text(), c.text);
        EXPECT_EQ(f.channels.transpose(), c.value);
    }
    // The page steps are 5 for tempo and 2 for the key.
    EXPECT_EQ(f.w.udTempo()->pageStep(), 5);
    EXPECT_EQ(f.w.udTrans()->pageStep(), 2);
}

TEST(MixerTempoAndKey, AKeyChangePanicsBeforeTheSongIsTransposed)
{
    MixerFixture f;
    EngineHarness::queue(100, 0x90, 60, 100);
    EngineHarness::queue(100, 0x99, 36, 100);
    mMidiOutStart(0, 0, 0, 0);
    f.w.udTrans()->setValue(2);
    const std::vector<MidiBytes> panic = f.takeSent();
    // There are 16 channels with 2 messages each, starting with all notes off (0x7B) on channel 0
    // and ending with all sound off (0x78) on channel 15.
    ASSERT_EQ(panic.size(), 32u);
    EXPECT_EQ(panic[0], cc(0, 0x7B, 0));
    EXPECT_EQ(panic[31], cc(15, 0x78, 0));
    f.engine.clock.advanceToMs(200);
    // Played after the key change, channel 0's note 60 goes out as 62, while the drum channel's
    // (0x99) note 36 is unchanged.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{{0x90, 62, 100}, {0x99, 36, 100}}));
}

TEST(MixerTempoAndKey, ClickingTheReadOutsResetsTempoAndKey)
{
    MixerFixture f;
    // Either tempo label resets the tempo to zero.
    for (QLabel *label : {f.w.lblpTempo(), f.w.lblTempo()}) {
        f.w.udTempo()->setValue(20);
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(f.w.udTempo()->value(), 0);
        EXPECT_EQ(f.w.lblpTempo()->text(), "+0%");
    }
    // Either key label resets the transpose to zero.
    for (QLabel *label : {f.w.lblKey(), f.w.lblTrans()}) {
        f.w.udTrans()->setValue(-5);
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(f.w.udTrans()->value(), 0);
        EXPECT_EQ(f.w.lblTrans()->text(), "+0");
    }
}

TEST(MixerWindow, TheCloseBoxLeavesTheMixerOpenUntilTheProgramCloses)
{
    MixerFixture f;
    // close() returns false because the close event is refused while the program runs.
    EXPECT_FALSE(f.w.close());
    EXPECT_TRUE(f.w.isVisible());
    coreState().ProgramClosing = true;
    EXPECT_TRUE(f.w.close());
}

TEST(MixerWindow, KeysReachTheLibraryAndTheDispatcher)
{
    MixerFixture f;
    // F2 on a master slider opens the song list.
    QTest::keyClick(f.w.sliMC(1), Qt::Key_F2);
    QTest::keyClick(&f.w, Qt::Key_S, Qt::ControlModifier); // no database open
    sharedState().library.DatabaseName = "songs.zdb";
    QTest::keyClick(&f.w, Qt::Key_S, Qt::ControlModifier);
    // Ctrl with a digit selects the query for that key.
    QTest::keyClick(&f.w, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(f.fakes.log.calls,
              (QStringList{"ShowSongList", "QuickSelect", "SelectQueryByKey(3)"}));
    // A shortcut letter typed on a control goes to the dispatcher: "k" lowers the key.
    QTest::keyClick(f.w.picMidi(0)->slider(1), Qt::Key_K);
    EXPECT_EQ(f.w.udTrans()->value(), -1);
    EXPECT_EQ(f.w.lblTrans()->text(), "-1");
}

TEST(MixerWindow, ChordsAndOptionsButtons)
{
    MixerFixture f;
    f.w.cmdChords()->click();
    EXPECT_TRUE(f.mixer.chords().state().chordsShown());
    EXPECT_EQ(panelColour(f.w.picChords()), Green);
    EXPECT_TRUE(f.fakes.log.calls.contains("DataGrid Form_Resize")) << "the windows are arranged";
    f.w.cmdChords()->click();
    EXPECT_FALSE(f.mixer.chords().state().chordsShown());
    EXPECT_EQ(panelColour(f.w.picChords()), Red);

    ASSERT_TRUE(f.w.cmdOptions()->isEnabled());
    f.w.cmdOptions()->click();
    // OptionsCaller is set to 2, and the options form is the only form shown.
    EXPECT_EQ(coreState().OptionsCaller, 2);
    EXPECT_EQ(f.fakes.log.starting("frm"), QStringList{"frmOptions"});
}

TEST(MixerWindow, WithoutAnOptionsDialogItsButtonIsDisabled)
{
    TempAppHome home;
    FakeNeighbours fakes;
    // The options neighbour is cleared after FakeNeighbours is built, so the mixer finds no
    // options dialog when it loads.
    neighbours().options = nullptr;
    VirtualClock clock;
    FakeTimerHost timers(clock);
    EngineMixerOutput channelOutput;
    ChannelMixer channels{channelOutput, Settings::instance(), timers, clock};
    MixerWindow mixer(Settings::instance(), channels, timers, clock);
    mixer.loadMixer();
    EXPECT_FALSE(mixer.window().cmdOptions()->isEnabled());
}

TEST(MixerWindow, TheCoreReachesTheControlsThroughItsServices)
{
    MixerFixture f;
    f.channels.setTranspose(3);
    EXPECT_EQ(f.w.lblTrans()->text(), "+3");
    EXPECT_EQ(f.w.udTrans()->value(), 3);
    f.channels.setTempo(150);
    // setTempo(150) shows as +100%.
    EXPECT_EQ(f.w.lblpTempo()->text(), "+100%");
    MixerControlPlacement placement;
    placement.sliMC0Width = 1425;
    f.mixer.placeControls(placement);
    // A width of 1425 placement units gives 95 pixels, a ratio of 15.
    EXPECT_EQ(f.w.sliMC(0)->width(), 95);
    f.channels.FadeOut(400);
    // With 400 ms left, the song stops at once.
    EXPECT_EQ(f.fakes.log.starting("StopSong").size(), 1);
    ASSERT_NE(neighbours().windows.frmIndic, nullptr);
    // The window is registered with the neighbours and shown.
    EXPECT_TRUE(neighbours().windows.frmIndic->isVisible());
}

TEST(MixerWindow, DropsReachThePlayerWithTheSameArguments)
{
    MixerFixture f;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/s/a.kar")});
    QDragEnterEvent enter(QPoint(4, 6), Qt::CopyAction, &mime, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(&f.w, &enter);
    // The drag must be accepted on enter for the drop to follow.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(4, 6), Qt::CopyAction, &mime, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(&f.w, &drop);
    ASSERT_EQ(f.player.drops.size(), 1);
    const FakePlayer::Drop &d = f.player.drops[0];
    // The player gets the same mime data object, compared by address.
    EXPECT_EQ(d.data, &mime);
    EXPECT_EQ(d.button, 1);
    EXPECT_EQ(d.shift, 2);
    // The point (4, 6) reaches the player multiplied by 15, as 60 and 90, with the left button as
    // 1 and Control as 2.
    EXPECT_EQ(d.x, 60);
    EXPECT_EQ(d.y, 90);
}

TEST(MixerMasters, ASongsStoredParametersMoveTheControlsAndTheVolumeComesBack)
{
    MixerFixture f;
    f.startSong({0, 1});
    f.takeSent();
    SongRequest song;
    song.transpose = 2;
    song.tempo = 10;
    song.volume = 20;
    song.mutedChannels = "2";
    f.mixer.ApplySongParams(song, false);
    EXPECT_EQ(f.w.lblTrans()->text(), "+2");
    EXPECT_EQ(f.w.lblpTempo()->text(), "+10%");
    EXPECT_EQ(f.output.PlayBackRate(), 10);
    // The song's volume of 20 is added to the master's 100.
    EXPECT_EQ(f.w.sliMC(0)->value(), 120);
    // Muted channel "2" counts from one, so it is strip 1.
    EXPECT_EQ(f.panel(1), Red);
    std::vector<MidiBytes> volumes;
    for (const MidiBytes &m : f.takeSent())
        if (m[1] == 7)
            volumes.push_back(m);
    EXPECT_EQ(volumes, (std::vector<MidiBytes>{cc(0, 7, 120)})) << "only channel 0 is on";
    // The master from before the song's volume is kept as the saved level.
    EXPECT_EQ(f.channels.savedMasterLevel(), 100);

    f.channels.RestoreMasterVolume();
    EXPECT_EQ(f.w.sliMC(0)->value(), 100);
    // Restoring sends the saved 100 to the only on channel and stores it.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(0, 7, 100)}));
    EXPECT_EQ(f.setup("C7"), "100");
}
