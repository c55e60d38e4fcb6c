/*
 * Tests how a song request's parameters reach the channel engine and the mixer: master volume,
 * melody channel, muted channels, tempo, key and the melody instrument. Each fixture test builds a
 * SongParams over the recording mixer and the fake channels. It then calls ApplySongParams with
 * the song, the settings, a vocalist flag and a 128-entry instrument name list, and checks what
 * the fakes and the mixer hold afterwards. ParseChannelList is checked on its own from a table of
 * texts. The fixture's state carries over between the cases of a test, so each case resets what it
 * depends on.
 */
#include "RecordingMixer.h"

#include "core/Settings.h"
#include "core/neighbours/Neighbours.h"
#include "library/LibraryWindowServices.h"
#include "library/SongParams.h"

#include "core/neighbours/SongRequest.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakeSongBook.h"

#include <gtest/gtest.h>

namespace {

// Marks entry c-1 for each one-based channel c. A non-zero entry0 then overwrites entry 0, the
// place where ParseChannelList puts its marker for an unreadable list. For example, channels({1},
// 9) leaves entry 0 at 9, not 1.
ChannelMask channels(std::initializer_list<int> oneBased, std::uint8_t entry0 = 0)
{
    ChannelMask m{};
    for (int c : oneBased)
        m[size_t(c - 1)] = 1;
    if (entry0)
        m[0] = entry0;
    return m;
}

class SongParamsTest : public ::testing::Test {
protected:
    // A new SongParams is built on every call, so nothing survives in it between songs. The volume
    // tests rely on the saved master level that the fake channels keep.
    SongParams params() { return SongParams(mixer, fakes.channels); }
    void apply(SongParamsSettings settings = {}, bool vocalist = false)
    {
        // Indexed by program number. Only 53 is named: it matches the MelodyPatch of the
        // instrument test, which expects this label on the strip.
        QStringList names(128);
        names[53] = "Voice Oohs";
        params().ApplySongParams(song, settings, vocalist, names);
    }

    FakeNeighbours fakes;
    RecordingMixer mixer{fakes.log};
    SongRequest song;
};

} // namespace

// Commas and single spaces both separate channels. A comma followed by a space, a leading comma, a
// number outside 1..16 or another separator makes the list unreadable and sets entry 0 to 9.
// Channels read before the fault stay set, as "4,x" shows. Empty text gives an empty mask with no
// marker.
TEST(ParseChannelList, ReadsChannelsAndMarksAnUnreadableListInEntryZero)
{
    struct Case {
        const char *text;
        ChannelMask expected;
    };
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

// The song's volume is a percentage change of the master level, clamped to 0..127. For example,
// 120 with +10 gives 132, stored as 127, and 100 with -33 gives 67. A change of 0 leaves the
// master alone and saves nothing, so the saved level stays -1.
TEST_F(SongParamsTest, VolumeChangeIsAShareOfTheMasterLevelWithinItsRange)
{
    struct Case {
        int master, songVolume, expected, saved;
    };
    const Case cases[] = {
        {100, 20, 120, 100}, {100, -150, 0, 100}, {120, 10, 127, 120},
        {100, -33, 67, 100}, {100, 0, 100, -1},
    };
    for (const Case &c : cases) {
        fakes.channels.master = c.master;
        // -1 means no saved level. The reset lets each case show whether apply saved the master
        // before changing it.
        fakes.channels.setSavedMasterLevel(-1);
        song.volume = c.songVolume;
        apply();
        EXPECT_EQ(fakes.channels.master, c.expected) << c.master << " " << c.songVolume;
        EXPECT_EQ(fakes.channels.savedMasterLevel(), c.saved) << c.master << " " << c.songVolume;
    }
}

// The second apply gives 120 again, not 132, because the change is worked out from the saved level
// 100 rather than the current master.
TEST_F(SongParamsTest, VolumeChangesOfSuccessiveSongsDoNotAddUpAndStopRestoresTheMaster)
{
    song.volume = 20;
    apply();
    EXPECT_EQ(fakes.channels.master, 120);
    apply();
    EXPECT_EQ(fakes.channels.master, 120);
    EXPECT_EQ(fakes.channels.savedMasterLevel(), 100);
    LibraryWindowServices services{Settings::instance().display, Settings::instance().player};
    fakes.log.calls.clear();
    // The services reach the mixer through neighbours(), so it must point at this test's mixer
    // before the restore. The restore puts 100 back and clears the saved level to -1.
    neighbours().mixer = &mixer;
    services.RestoreMasterVolume();
    EXPECT_EQ(fakes.channels.master, 100);
    EXPECT_EQ(fakes.channels.savedMasterLevel(), -1);
}

// The setting is zero-based (3 is channel 4), while the row's value is one-based (5 becomes engine
// channel 4). A row value of 0 falls back to the setting. The tooltip always shows the one-based
// number.
TEST_F(SongParamsTest, MelodyChannelOfTheRowOrTheSetting)
{
    SongParamsSettings settings;
    settings.MelodyChannel = 3; // "4" in the settings file
    song.melodyChannel = 0;
    apply(settings);
    EXPECT_EQ(fakes.channels.melodyChannel(), 3);
    EXPECT_EQ(mixer.melodyToolTip, "Melody (Chan.4)");
    song.melodyChannel = 5;
    apply(settings);
    EXPECT_EQ(fakes.channels.melodyChannel(), 4);
    EXPECT_EQ(mixer.melodyToolTip, "Melody (Chan.5)");
}

// Channels "2,3" become zero-based colour keys 1 and 2, both colour 12, and channel index 1 is
// switched off in the engine.
TEST_F(SongParamsTest, MutedChannelsGoToTheEngineAndTurnTheirPanelsRed)
{
    song.mutedChannels = "2,3";
    apply();
    EXPECT_EQ(fakes.channels.muted, channels({2, 3}));
    EXPECT_EQ(mixer.colours, (QMap<int, int>{{1, 12}, {2, 12}}));
    EXPECT_FALSE(fakes.channels.channelOn(1));

    // An unreadable list mutes nothing: the engine would read the marker 9 as a mute.
    mixer.colours.clear();
    song.mutedChannels = "1;2";
    apply();
    EXPECT_EQ(fakes.channels.muted, channels({}));
    EXPECT_TRUE(mixer.colours.isEmpty());
}

// With the melody switched off, the melody channel (setting 3, one-based 4) is muted. A vocalist
// with chorus off mutes VocalistChannel 15, one-based 16. The second apply shows that the mask is
// rebuilt on each call rather than added to.
TEST_F(SongParamsTest, MelodySwitchedOffAndAVocalistWithoutChorusAreMuted)
{
    SongParamsSettings settings;
    settings.MelodyChannel = 3;
    settings.VocalistChannel = 15;
    fakes.channels.setMelodySwitchedOff(true);
    song.mutedChannels.clear();
    apply(settings, true);
    EXPECT_EQ(fakes.channels.muted, channels({4, 16}));
    settings.ChorusOn = true;
    fakes.channels.setMelodySwitchedOff(false);
    apply(settings, true);
    EXPECT_EQ(fakes.channels.muted, channels({}));
}

// A row tempo of 0 uses the setting's TempoChange, and a non-zero row tempo replaces it. The key
// is the setting's KeyChange plus the row's transpose, clamped to -12..12. For example, 1 + -3 =
// -2, and 10 + 5 = 15 becomes 12.
TEST_F(SongParamsTest, TempoAndKeyOfTheRowOrTheSettingsWithinTheControlsRange)
{
    SongParamsSettings settings;
    settings.TempoChange = 10;
    song.tempo = 0;
    apply(settings);
    EXPECT_EQ(fakes.channels.tempo(), 10);
    song.tempo = -20;
    apply(settings);
    EXPECT_EQ(fakes.channels.tempo(), -20);

    struct Case {
        int keyChange, songTranspose, expected;
    };
    for (const Case c : {Case{1, -3, -2}, Case{10, 5, 12}, Case{-10, -5, -12}}) {
        settings.KeyChange = c.keyChange;
        song.transpose = c.songTranspose;
        apply(settings);
        EXPECT_EQ(fakes.channels.transpose(), c.expected);
    }
}

// While the song book is printing, its transpose is added too: 1 + 2 + 3 = 6. When it is not
// printing, the print key is ignored: 1 + 2 = 3. Sums beyond the range clamp, so 10 + 0 + 5 gives
// 12 and 0 - 3 - 11 gives -12.
TEST_F(SongParamsTest, SongBookPrintsInTheKeyTypedForItWithinTheControlsRange)
{
    struct Case {
        bool printing;
        int keyChange, songTranspose, printTranspose, expected;
    };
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
        EXPECT_EQ(fakes.channels.transpose(), c.expected) << c.printing << " " << c.printTranspose;
    }
}

// MelodySet sends program 53 to zero-based channel 3. It locks that channel (one-based 4 in the
// mask), labels the strip from the name list, sets the strip's volume and marks the strip on.
TEST_F(SongParamsTest, MelodyInstrumentIsSentLockedLabelledAndGivenItsVolume)
{
    SongParamsSettings settings;
    settings.MelodyChannel = 3;
    settings.MelodySet = true;
    settings.MelodyPatch = 53;
    settings.MelodyVolume = 100;
    apply(settings);
    EXPECT_EQ(fakes.channels.programs, (QList<QList<int>>{{3, 53}}));
    EXPECT_EQ(fakes.channels.locked, channels({4}));
    EXPECT_EQ(mixer.programLabels.value(3), "Voice Oohs");
    EXPECT_EQ(mixer.channelVolumes.value(3), 100);
    EXPECT_TRUE(mixer.stripOnWhenSet.value(3));
    EXPECT_FALSE(fakes.channels.channelOn(3));

    // The melody switched off in the mixer keeps the strip's volume as it is.
    mixer.channelVolumes.clear();
    // With the melody switched off, no strip volume is sent.
    fakes.channels.setMelodySwitchedOff(true);
    apply(settings);
    EXPECT_TRUE(mixer.channelVolumes.isEmpty());
    // Clearing MelodySet on a later apply releases the lock.
    settings.MelodySet = false;
    apply(settings);
    EXPECT_EQ(fakes.channels.locked, channels({}));
}
