/*
 * Opens the options dialog over Settings::instance(), changes its controls, presses Apply then
 * Cancel, and checks that windows built on those settings follow: the lyric window's font, the
 * mixer's tempo step, fade time and level bars, and the recorder's capture rate. The fixture seeds
 * the program folder, selects language 0, names all 128 programs and hands the shared neighbours a
 * local frame. Its destructor restores the settings saved at construction with every group's
 * signals blocked. The last test counts each settings group's changed signal per save.
 */
#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SongRequest.h"
#include "library/FakeLibraryDialogs.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/surface/LyricPicture.h"
#include "lyrics/window/frmLyric.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelMixerOutput.h"
#include "mixer/ChannelStrip.h"
#include "mixer/LevelMeter.h"
#include "mixer/MixerWindow.h"
#include "mixer/frmIndic.h"
#include "options/OptionsWindows.h"
#include "options/frmOptions.h"
#include "platform/AppFolder.h"
#include "platform/media/WaveAudioDevice.h"
#include "platform/queue/VirtualClock.h"
#include "recording/Recorder.h"
#include "recording/RecordingState.h"
#include "support/FakeCoreServices.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeTimerHost.h"
#include "support/OptionsApply.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeNeighbours.h"

#include "OptionsTestBed.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

// The options dialog as the program opens it, over the program's own settings: a test
// changes the controls, presses Apply, closes with Cancel, and looks at the window that uses
// the value. The windows here are not the neighbours the save calls directly: only the
// settings' change signals reach them.
class AppliedSettings : public ::testing::Test {
protected:
    AppliedSettings()
    {
        AppFolder::seed();
        InitLanguages();
        useLanguageCatalogue(0);
        coreState().ServiceFolder = home.appFolder() + "Service";
        for (int p = 0; p < 128; ++p)
            coreState().ProgramNames[p] = QStringLiteral("Program %1").arg(p);
        neighbours().frame = &frame;
    }
    // The windows of a test may still wait for their deletion: the restore tells no one.
    ~AppliedSettings() override
    {
        Settings &s = Settings::instance();
        // The blockers last until the destructor ends, so they cover the assign below.
        const QSignalBlocker display(s.display), player(s.player), mixer(s.mixer),
            capture(s.capture);
        s.assign(saved);
    }

    // Opens the dialog, lets `change` set its controls, then Apply and Cancel.
    void apply(const std::function<void(frmOptions &)> &change)
    {
        // applyOptions reports false when no dialog opened, in which case `change` never ran.
        ASSERT_TRUE(applyOptions([this] { options.frmOptions_Show(); }, change))
            << "the dialog did not open";
    }
    static void setBar(frmOptions &dialog, const char *name, int value)
    {
        // Sets the bar's value as if the user had moved it; the bar is found by its object name.
        dialog.findChild<QScrollBar *>(name)->setValue(value);
    }

    TempAppHome home;
    FakeNeighbours fakes;
    FakeMessageBoxes boxes;
    PatchMenuFrame frame;
    // Members are initialised before the constructor body runs, so this copy holds the settings as
    // they were before any test changed them.
    SettingsValues saved = Settings::instance().values();
    OptionsWindows options;
};

TEST_F(AppliedSettings, TheLyricWindowTakesTheNewFont)
{
    // Set before the window loads, so the check below proves the font starts out different from
    // the one applied.
    Settings::instance().display.KaraokeFont = "DejaVu Sans";
    LyricsWindowServices lyrics(Settings::instance().display);
    lyrics.frmLyric_Load();
    frmLyric &window = *lyrics.window();
    ASSERT_EQ(window.picLyr().font().family(), "DejaVu Sans");

    apply([](frmOptions &dialog) { dialog.look.FontName = "DejaVu Serif"; });

    EXPECT_EQ(Settings::instance().display.KaraokeFont, "DejaVu Serif");
    // Both the lyric picture and the sysex picture take the new font.
    for (LyricPicture *picture : {&window.picLyr(), &window.picSysex()})
        EXPECT_EQ(picture->font().family(), "DejaVu Serif");
}

// The song parameters the mixer shows for the next song read the tempo step as saved.
TEST_F(AppliedSettings, TheNextSongTakesTheNewTempoStep)
{
    VirtualClock clock;
    FakeTimerHost timers{clock};
    EngineMixerOutput output;
    ChannelMixer channels{output, Settings::instance(), timers, clock};
    MixerWindow mixer{Settings::instance(), channels, timers, clock};
    const SongRequest song; // tempo 0: the setting's step

    apply([](frmOptions &dialog) { setBar(dialog, "HSTempo", 7); });

    // Called after the save, so the song's tempo of 0 is read through the saved step.
    mixer.ApplySongParams(song, false);
    EXPECT_EQ(mixer.window().udTempo()->value(), 7);
}

TEST_F(AppliedSettings, TheMixerFadesOverTheNewTimeAndSwitchesItsDisplays)
{
    VirtualClock clock;
    FakeTimerHost timers{clock};
    EngineMixerOutput output;
    ChannelMixer channels{output, Settings::instance(), timers, clock};
    MixerWindow mixer{Settings::instance(), channels, timers, clock};
    mixer.window().ResetMixerControls();
    ChannelStrip &strip = *mixer.window().picMidi(0);
    // Preconditions: level bars on and fades of four seconds, so the changes below are real
    // changes.
    ASSERT_TRUE(Settings::instance().mixer.ProgBar);
    ASSERT_EQ(Settings::instance().mixer.FadeOutTime, 4);

    apply([](frmOptions &dialog) {
        setBar(dialog, "HSFadeOut", 2);
        dialog.findChild<QCheckBox *>("chkPBar")->setChecked(false);
    });

    // With the bars off, the strip hides its progress bar and shows its on label instead.
    EXPECT_TRUE(strip.ppgrMidi()->isHidden());
    EXPECT_FALSE(strip.lblOn()->isHidden());
    channels.FadeOut(20000);
    ASSERT_TRUE(channels.fadingOut());
    // At 1,960 ms into a two-second fade it is still running; 40 ms later, at 2,000 ms, it has
    // ended.
    timers.runUntil(timers.nowMs() + 1960);
    EXPECT_TRUE(channels.fadingOut());
    timers.runUntil(timers.nowMs() + 40);
    EXPECT_FALSE(channels.fadingOut()) << "still fading over the old four seconds";
}

TEST_F(AppliedSettings, TheRecordersStatusNamesTheNewCaptureRate)
{
    VirtualClock clock;
    FakeTimerHost timers{clock};
    RecordingState state;
    state.RecordMode = 2; // picture and sound: the note names the capture rate
    FakeLibraryDialogs dialogs;
    FakeCoreServices core;
    // The sound source factory returns none; this test only reads the recorder's status text.
    WaveAudioDevice audio([]() -> std::unique_ptr<AudioRecordSource> { return nullptr; },
                          home.appFolder() + "Service");
    Settings &settings = Settings::instance();
    Recorder recorder(
        {timers, clock, settings.capture, settings.display, state, audio, dialogs, core, {}});

    apply([](frmOptions &dialog) { setBar(dialog, "HSCaptureRate", 9); });

    EXPECT_EQ(settings.capture.CaptureRate, 9);
    EXPECT_TRUE(recorder.statusText().contains("Capture:9 fps"))
        << recorder.statusText().toStdString();
}

// Each group that a save changed signals once; the others, and the Cancel after it, not at all.
TEST_F(AppliedSettings, OnlyTheChangedGroupsSignalOncePerSave)
{
    struct Case {
        const char *name;
        std::function<void(frmOptions &)> change;
        std::array<int, 4> expected; // display, player, mixer, capture
    };
    // Two mixer controls changed in one save still signal the mixer group once; a capture change
    // and a display change signal each of those two groups once.
    const Case cases[] = {
        {"nothing", [](frmOptions &) {}, {0, 0, 0, 0}},
        {"font", [](frmOptions &d) { d.look.FontName = "DejaVu Serif"; }, {1, 0, 0, 0}},
        {"tempo step", [](frmOptions &d) { setBar(d, "HSTempo", 7); }, {0, 1, 0, 0}},
        {"fade and level bars",
         [](frmOptions &d) {
             setBar(d, "HSFadeOut", 2);
             d.findChild<QCheckBox *>("chkPBar")->setChecked(false);
         },
         {0, 0, 1, 0}},
        {"capture rate and font",
         [](frmOptions &d) {
             setBar(d, "HSCaptureRate", 9);
             d.look.FontName = "DejaVu Serif";
         },
         {1, 0, 0, 1}},
    };
    Settings &settings = Settings::instance();
    for (const Case &c : cases) {
        // Each case starts from the same values; otherwise a font applied by an earlier case would
        // no longer be a change. The connections are made after the assign, so it is not counted.
        settings.assign(saved);
        std::array<int, 4> counts{};
        const SettingsPart *parts[] = {&settings.display, &settings.player, &settings.mixer,
                                       &settings.capture};
        std::vector<QMetaObject::Connection> links;
        for (std::size_t i = 0; i < counts.size(); ++i)
            links.push_back(
                QObject::connect(parts[i], &SettingsPart::changed, [&counts, i] { ++counts[i]; }));
        apply(c.change);
        for (const auto &link : links)
            QObject::disconnect(link);
        EXPECT_EQ(counts, c.expected) << c.name;
    }
}

} // namespace
