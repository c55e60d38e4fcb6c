// A song's stored parameters applied to the mixer's channels, without a window: what reaches
// the engine and what the mixer shows.
#include "mixer/SongParams.h"

#include "RecordingMixerOutput.h"
#include "core/Settings.h"
#include "core/neighbours/SongRequest.h"
#include "mixer/ChannelMixer.h"
#include "platform/queue/VirtualClock.h"
#include "support/FakeNeighbours.h"
#include "support/FakeTimerHost.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Turns 1-based channel numbers into 0-based mask slots. A nonzero entry0 overwrites slot 0, so
// channels({1}, 9) holds the marker 9 where channel 1's flag was.
ChannelMask channels(std::initializer_list<int> oneBased, std::uint8_t entry0 = 0)
{
    ChannelMask m{};
    for (int c : oneBased)
        m[size_t(c - 1)] = 1;
    if (entry0)
        m[0] = entry0;
    return m;
}

// The melody button's tool tip and the instrument labels, as the host would read them.
class RecordingView : public SongParamsView {
public:
    // Stores what ApplySongParams shows, with labels keyed by their 0-based channel.
    void setMelodyToolTip(const QString &text) override { melodyToolTip = text; }
    void setProgramLabel(int channel, const QString &text) override
    {
        programLabels[channel] = text;
    }
    QString melodyToolTip;
    QMap<int, QString> programLabels;
};

class SongParamsTest : public ::testing::Test {
protected:
    SongParamsTest()
    {
        mixer.setMasterControllers({{7, 10, 93, 91}, {100, 0, 0, 0}, {0, -100, -100, -100}});
        // Drops what the constructor's setup sent, so the tests see only what ApplySongParams
        // sends.
        output.sent.clear();
    }
    // Only name 53 is filled in. A new SongParams is built on each call, so only what the mixer
    // and view hold carries from one apply to the next.
    void apply(SongParamsSettings settings = {}, bool vocalist = false)
    {
        QStringList names(128);
        names[53] = "Voice Oohs";
        SongParams(mixer, view).ApplySongParams(song, settings, vocalist, names);
    }

    FakeNeighbours fakes; // the song book's print key
    Settings settings;
    VirtualClock clock;
    FakeTimerHost timers{clock};
    RecordingMixerOutput output;
    ChannelMixer mixer{output, settings, timers, clock};
    RecordingView view;
    SongRequest song;
};

} // namespace

TEST(ParseChannelList, ReadsChannelsAndMarksAnUnreadableListInEntryZero)
{
    struct Case {
        const char *text;
        ChannelMask expected;
    };
    // Spaces and commas both separate channels, and an empty list mutes none. A comma followed by
    // a space, a leading comma, 0, 17, -1 or a foreign token puts 9 in slot 0, keeping the
    // channels read before it.
    const Case cases[] = {
        {"1,10 16", channels({1, 10, 16})},
        {" 3 ", channels({3})},
        {"", channels({})},
        {"1, 3", channels({1}, 9)},
        {",1", channels({}, 9)},
        {"0", channels({}, 9)},
        {"17", channels({}, 9)},
        {"-1", channels({}, 9)},
        {"1;2", channels({1}, 9)},
        {"4,x", channels({4}, 9)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseChannelList(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST_F(SongParamsTest, VolumeChangeIsAShareOfTheMasterLevelWithinItsRange)
{
    struct Case {
        int master, songVolume, expected, saved;
    };
    // The master becomes master × (100 + volume) / 100 within 0..127, and the old master is saved:
    // 120 × 110 / 100 = 132 becomes 127, 100 - 150 becomes 0. A volume of 0 changes nothing and
    // saves nothing (-1).
    const Case cases[] = {
        {100, 20, 120, 100}, {100, -150, 0, 100}, {120, 10, 127, 120},
        {100, -33, 67, 100}, {100, 0, 100, -1},
    };
    for (const Case &c : cases) {
        mixer.setMasterLevel(c.master);
        mixer.setSavedMasterLevel(-1);
        song.volume = c.songVolume;
        apply();
        EXPECT_EQ(mixer.masterLevel(), c.expected) << c.master << " " << c.songVolume;
        EXPECT_EQ(mixer.savedMasterLevel(), c.saved) << c.master << " " << c.songVolume;
    }
}

TEST_F(SongParamsTest, VolumeChangesOfSuccessiveSongsDoNotAddUpAndStopRestoresTheMaster)
{
    song.volume = 20;
    apply();
    EXPECT_EQ(mixer.masterLevel(), 120);
    // The second song works from the saved 100, so it again gives 120 and not 144.
    apply();
    EXPECT_EQ(mixer.masterLevel(), 120);
    EXPECT_EQ(mixer.savedMasterLevel(), 100);
    mixer.RestoreMasterVolume();
    EXPECT_EQ(mixer.masterLevel(), 100);
    EXPECT_EQ(mixer.savedMasterLevel(), -1);
}

// The row's melody channel is 1-based, and 0 falls back to the 0-based setting; the tool tip shows
// it 1-based.
TEST_F(SongParamsTest, MelodyChannelOfTheRowOrTheSetting)
{
    SongParamsSettings settings;
    settings.MelodyChannel = 3; // "4" in the settings file
    song.melodyChannel = 0;
    apply(settings);
    EXPECT_EQ(mixer.melodyChannel(), 3);
    EXPECT_EQ(view.melodyToolTip, "Melody (Chan.4)");
    song.melodyChannel = 5;
    apply(settings);
    EXPECT_EQ(mixer.melodyChannel(), 4);
    EXPECT_EQ(view.melodyToolTip, "Melody (Chan.5)");
}

TEST_F(SongParamsTest, MutedChannelsGoToTheEngineAndTurnTheirPanelsRed)
{
    mixer.setChannelOn(1, true);
    song.mutedChannels = "2,3";
    apply();
    EXPECT_EQ(mixer.mutedChannels(), channels({2, 3}));
    // The string lists channels 1..16 in order, so channels 2 and 3 are the second and third
    // digits.
    EXPECT_EQ(output.last("muted"), "muted 0110000000000000");
    EXPECT_FALSE(mixer.channelOn(1)) << "a muted channel shows off";

    // An unreadable list mutes nothing: the engine would read the marker 9 as a mute.
    mixer.setChannelOn(0, true);
    song.mutedChannels = "1;2";
    apply();
    EXPECT_EQ(mixer.mutedChannels(), channels({}));
    EXPECT_TRUE(mixer.channelOn(0));
}

// The switched-off melody mutes channel 4 (setting 3). A vocalist with chorus off mutes channel 16
// (setting 15); chorus on with the melody back on mutes neither.
TEST_F(SongParamsTest, MelodySwitchedOffAndAVocalistWithoutChorusAreMuted)
{
    SongParamsSettings settings;
    settings.MelodyChannel = 3;
    settings.VocalistChannel = 15;
    mixer.setMelodySwitchedOff(true);
    song.mutedChannels.clear();
    apply(settings, true);
    EXPECT_EQ(mixer.mutedChannels(), channels({4, 16}));
    settings.ChorusOn = true;
    mixer.setMelodySwitchedOff(false);
    apply(settings, true);
    EXPECT_EQ(mixer.mutedChannels(), channels({}));
}

TEST_F(SongParamsTest, TempoAndKeyOfTheRowOrTheSettingsWithinTheControlsRange)
{
    SongParamsSettings settings;
    settings.TempoChange = 10;
    song.tempo = 0;
    apply(settings);
    EXPECT_EQ(mixer.tempo(), 10);
    song.tempo = -20;
    apply(settings);
    EXPECT_EQ(mixer.tempo(), -20);

    struct Case {
        int keyChange, songTranspose, expected;
    };
    // The key is the setting plus the row, within ±12: 1 - 3 = -2, 10 + 5 = 15 becomes 12, -10 - 5
    // = -15 becomes -12.
    for (const Case c : {Case{1, -3, -2}, Case{10, 5, 12}, Case{-10, -5, -12}}) {
        settings.KeyChange = c.keyChange;
        song.transpose = c.songTranspose;
        apply(settings);
        EXPECT_EQ(mixer.transpose(), c.expected);
    }
}

TEST_F(SongParamsTest, SongBookPrintsInTheKeyTypedForItWithinTheControlsRange)
{
    struct Case {
        bool printing;
        int keyChange, songTranspose, printTranspose, expected;
    };
    // While the book prints, its own transpose is added as well: 1 + 2 + 3 = 6, 10 + 0 + 5 = 15
    // becomes 12, 0 - 3 - 11 = -14 becomes -12. Without printing it is 1 + 2 = 3.
    const Case cases[] = {
        {true, 1, 2, 3, 6},
        {false, 1, 2, 3, 3},
        {true, 10, 0, 5, 12},
        {true, 0, -3, -11, -12},
    };
    SongParamsSettings settings;
    for (const Case &c : cases) {
        fakes.songBook.on = c.printing;
        fakes.songBook.transpose = c.printTranspose;
        settings.KeyChange = c.keyChange;
        song.transpose = c.songTranspose;
        apply(settings);
        EXPECT_EQ(mixer.transpose(), c.expected) << c.printing << " " << c.printTranspose;
    }
}

TEST_F(SongParamsTest, MelodyInstrumentIsSentLockedLabelledAndGivenItsVolume)
{
    SongParamsSettings settings;
    settings.MelodyChannel = 3;
    settings.MelodySet = true;
    settings.MelodyPatch = 53;
    settings.MelodyVolume = 100;
    apply(settings);
    // The melody program goes out once, its channel is locked (slot 4 of the 1-based mask), and it
    // is labelled from the names list.
    EXPECT_EQ(output.of("program"), QStringList{"program 3 53"});
    EXPECT_EQ(mixer.lockedChannels(), channels({4}));
    EXPECT_EQ(view.programLabels.value(3), "Voice Oohs");
    // The strip's volume, kept and sent as the strip would while it is on: 100 at master 100.
    EXPECT_EQ(output.of("cc"), QStringList{"cc 3 7 78"});
    EXPECT_EQ(mixer.controllerValue(0, 3), 100);
    EXPECT_FALSE(mixer.channelOn(3));

    // The melody switched off in the mixer keeps the strip's volume as it is.
    output.sent.clear();
    mixer.setMelodySwitchedOff(true);
    settings.MelodyVolume = 90;
    apply(settings);
    // No volume is sent, and the kept 100 ignores the new 90; turning MelodySet off then clears
    // the lock.
    EXPECT_TRUE(output.of("cc").isEmpty());
    EXPECT_EQ(mixer.controllerValue(0, 3), 100);
    settings.MelodySet = false;
    apply(settings);
    EXPECT_EQ(mixer.lockedChannels(), channels({}));
}
