#pragma once

// The song player on the program's engine and built-in synthesizer, on the virtual clock and
// with no audio driver (as in CI): the synthesizer renders on the clock and keeps what it
// rendered. Header-only: include it only from programs that link zelvio_playback.

#include "core/Settings.h"
#include "playback/SongState.h"
#include "playback/player/SongPlayer.h"
#include "playback/player/frmPlay.h"
#include "support/FakeCoreServices.h"
#include "support/FakeLyricLineBuilder.h"
#include "support/FakeLyricsDisplay.h"
#include "support/FakeTimerHost.h"
#include "support/PlayerOnEngine.h"
#include "support/SilentSynthHarness.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeNeighbours.h"

struct SongOnSilentSynth {
    // Plays `song` at once; with none the player stands open and idle.
    explicit SongOnSilentSynth(const QString &song = QString())
    {
        fakes.channels.setMasterControllers({{7, 10, 93, 91}, {}, {}});
        settings.player.TurboStart = false;
        PlayerOnEngine::open(player, settings);
        if (!song.isEmpty())
            play(song);
    }
    ~SongOnSilentSynth() { player.InterrompiTutto(); }

    void play(const QString &song)
    {
        player.PlaySong(SongRequest::ofFile(song, SongRequest::Origin::Library));
    }

    SilentSynthHarness synth;
    FakeTimerHost timers{synth.clock};
    FakeNeighbours fakes;
    FakeCoreServices core;
    SongState song;
    Settings settings;
    FakeLyricLineBuilder lines{&song.Table};
    FakeLyricsDisplay lyrics;
    SongPlayer player{{timers, synth.clock, core, song, settings, lines, fakes.mixer, &lyrics}};
    frmPlay window{player};
};
