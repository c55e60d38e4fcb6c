// The player on the built-in synthesizer whose stream starts slowly (a scripted stream on the
// virtual clock, its first write blocked 1.5 s): the song waits for its sound, and so does the
// countdown to its first line.
#include "core/Settings.h"
#include "playback/SongState.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/player/SongPlayer.h"
#include "playback/player/frmPlay.h"
#include "support/FakeCoreServices.h"
#include "support/FakeLyricLineBuilder.h"
#include "support/FakeLyricsDisplay.h"
#include "support/FakeTimerHost.h"
#include "support/KaraokeSong.h"
#include "support/PlayerOnEngine.h"
#include "support/StreamedSynthHarness.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeNeighbours.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(SoundStart, TheCountdownToTheFirstLineRunsOutAsItsNoteIsHeard)
{
    StreamedSynthHarness synth({44100, 256, 1'500'000});
    FakeTimerHost timers{synth.clock};
    FakeNeighbours fakes;
    FakeCoreServices core;
    SongState song;
    Settings settings;
    settings.player.TurboStart = false;
    FakeLyricLineBuilder lines{&song.Table};
    FakeLyricsDisplay lyrics;
    SongPlayer player{{timers, synth.clock, core, song, settings, lines, fakes.mixer, &lyrics}};
    frmPlay window{player};
    fakes.channels.setMasterControllers({{7, 10, 93, 91}, {}, {}});
    // The device opens as the song is asked for, as on a song given on the command line.
    PlayerOnEngine::open(player, settings);

    TempAppHome home;
    KaraokeSong tune;
    tune.firstNoteMs = 1000;
    tune.lengthMs = 2000;
    tune.noteEveryMs = tune.lyricEveryMs = 500;
    tune.noteLengthMs = 400;
    tune.keys = {60};
    tune.program = 19;
    player.PlaySong(SongRequest::ofFile(home.writeFile("tune.kar", tune.toBytes()),
                                        SongRequest::Origin::Library));
    std::vector<std::pair<qint64, int>> bar; // the countdown to the next line, by the ms
    while (timers.nowMs() < 5000) {
        PlayerOnEngine::runUntil(timers, timers.nowMs() + 10);
        bar.push_back(
            {timers.nowMs(), lyrics.countdown.value(LyricsDisplay::CountdownBar::NextLyr, -1)});
    }
    player.InterrompiTutto();

    const auto sounds = synth.streams.sounds();
    ASSERT_FALSE(sounds.empty()) << "the song was heard";
    const qint64 heardAtMs = synth.streams.askedAtFrame(sounds.front().first) / 1000;
    ASSERT_GT(heardAtMs, 1500) << "the stream's stall held the song";
    const auto barAt = [&](qint64 ms) {
        int value = -1;
        for (const auto &[at, v] : bar)
            if (at <= ms)
                value = v;
        return value;
    };
    // The bar moves on every 125 ms.
    EXPECT_NEAR(barAt(heardAtMs - 500), 500, 150);
    EXPECT_LE(barAt(heardAtMs + 130), 130);
}
