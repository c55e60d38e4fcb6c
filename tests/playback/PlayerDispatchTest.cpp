// The event dispatch's host in the program, over the mixer, library and core services, and
// the player's event handler starting each song afresh.
#include "playback/SongState.h"
#include "playback/dispatch/PlayerDispatchHost.h"
#include "playback/dispatch/PlayerEventHandler.h"

#include "core/Settings.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "platform/midifile/MidiFileApi.h"
#include "platform/queue/VirtualClock.h"
#include "support/FakeCoreServices.h"
#include "support/FakeLyricsDisplay.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// The mixer's side of the dispatch: its lights.
class DispatchMixer : public FakeMixer {
public:
    using FakeMixer::FakeMixer;
    // Keeps the last colour set for each channel, so a test can read it back.
    void setLblOnColour(int channel, long colour) override { lights[channel] = colour; }
    QMap<int, long> lights;
};

// Installs the mixer as the neighbours' mixer, sets ten shortcut letters and sets the master
// controllers. Members are built in their declaration order: `fakes` before `mixer`, which takes
// its log, and `core` before `host`.
struct HostFixture : ::testing::Test {
    HostFixture()
    {
        neighbours().mixer = &mixer;
        // Position 9 maps to 'I', so positions count from 1.
        Settings::instance().display.ShortCuts = "ABCDEFGHIJ";
        fakes.channels.setMasterControllers({{7, 10, 93, 91}, {}, {}});
    }
    ~HostFixture() override { Settings::instance().display.ShortCuts = m_shortCuts; }
    // A member initialiser runs before the constructor body, so this holds the shortcuts from
    // before the fixture changed them, and the destructor restores them.
    const QString m_shortCuts = Settings::instance().display.ShortCuts;
    FakeNeighbours fakes;
    DispatchMixer mixer{fakes.log};
    FakeCoreServices core;
    PlayerDispatchHost host{core};
};

TEST_F(HostFixture, CommandsAndMixerDisplaysReachTheirWindows)
{
    EXPECT_EQ(host.ShortcutKey(9), QChar('I'));
    host.ExecuteShortcut(host.ShortcutKey(9));
    // The default QChar is null, so ExecuteShortcut ignores it and core.shortcuts records only
    // 'I'.
    host.ExecuteShortcut(QChar()); // a position without a key runs nothing
    EXPECT_EQ(core.shortcuts, QList<int>{'I'});

    EXPECT_FALSE(host.FadeOutRunning());
    fakes.channels.fading = true;
    // FadeOutRunning follows the channel mixer's fading flag.
    EXPECT_TRUE(host.FadeOutRunning());

    host.setLblOnColour(2, 0x0000FF);
    EXPECT_EQ(mixer.lights.value(2), 0x0000FF);

    // Without a player its displays and commands wait.
    host.StopSong();
    // These calls must not fail even though nothing receives them.
    host.setSliOut(50);
    EXPECT_FALSE(host.ChannelHasBank(0));
}

TEST_F(HostFixture, EachSongStartsAfreshAndItsFirstNoteSwitchesItsChannelOn)
{
    SongState song;
    Settings settings;
    FakeLyricsDisplay display;
    VirtualClock clock;
    // The host is passed for two parameters, so it serves both roles.
    PlayerEventHandler events(song, display, host, host, settings, clock);
    SongTable &table = song.Table;
    table.ClearMsgTable(10);
    table.AddMsg(100, 0x93, 60, 90, 1, 1, 0, 0); // the first note of channel 3
    table.AddMsg(200, 0x93, 62, 90, 1, 2, 0, 0);
    // The handler only reaches records up to SongMessageCount, so the count must cover both notes.
    song.SongMessageCount = table.MsgCount;

    events.ResetForNewSong();
    // Record 1 is the first note of channel 3, so processing it marks that channel as used and
    // switches it on.
    events.ProcessSongEvents(1);
    EXPECT_TRUE(fakes.channels.channelUsed(3));
    EXPECT_TRUE(fakes.channels.channelOn(3)) << "the channel has sounded: its strip is on";

    struct Case {
        int wordBoxes, lyricsTrack, lyricCount, textCount;
        int wantWordBoxes, wantLyricTrackValue;
    };
    for (const Case &c :
         {Case{0, 0, 5, 5, 0, 0}, Case{12, 2, 30, 4, 12, 34}, Case{3, 41, 1, 1, 3, 0}}) {
        MidiFileHeader header;
        header.wordBoxCount = c.wordBoxes;
        header.lyricsTrack = qint16(c.lyricsTrack);
        // Only a track from 1 to TableTracks has a slot, at index track − 1, so track 41 leaves
        // the tables untouched if it is out of range.
        if (c.lyricsTrack >= 1 && c.lyricsTrack <= MidiFileHeader::TableTracks) {
            header.tables[MidiFileHeader::TrackLyricCount][c.lyricsTrack - 1] = c.lyricCount;
            header.tables[MidiFileHeader::TrackTextCount][c.lyricsTrack - 1] = c.textCount;
        }
        const auto facts = PlayerEventHandler::factsOf(header, 3);
        EXPECT_EQ(facts.WordBoxCount, c.wantWordBoxes) << c.lyricsTrack;
        EXPECT_EQ(facts.LyricTrackValue, c.wantLyricTrackValue) << c.lyricsTrack;
        EXPECT_EQ(facts.MaxBeat, 3);
    }
}

} // namespace
