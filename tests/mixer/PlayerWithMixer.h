/*
 * Joins the player harness, the channel mixer, the mixer window and the event dispatch in one
 * fixture. The constructor resets the global settings and points the shared neighbour links at
 * this object's members. It then loads the mixer, so a test can play a song with play() and check
 * the result through master() and playing(). The destructor puts the default settings back.
 * Members are built in declaration order, so the harness exists before the mixers that take its
 * timers and clock.
 */
#pragma once

#include "support/PlayerHarness.h"

#include "core/CoreState.h"
#include "core/neighbours/Neighbours.h"
#include "core/shortcuts/ExecuteShortcut.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelMixerOutput.h"
#include "mixer/MixerWindow.h"
#include "playback/dispatch/PlayerDispatchHost.h"
#include "playback/dispatch/PlayerEventHandler.h"
#include "support/fakes/FakeLibrary.h"

// The dispatch's calls to the mixer, counted where a test must see one never made.
class CountingDispatchHost : public PlayerDispatchHost {
public:
    using PlayerDispatchHost::PlayerDispatchHost;
    // Counts each chord-recognition request before passing it on, so a test can assert that the
    // count stayed at zero.
    void RecognizeChord() override
    {
        ++recognitions;
        PlayerDispatchHost::RecognizeChord();
    }
    int recognitions = 0;
};

// The player, the mixer and the dispatch wired as the program wires them; the library and
// the lyrics stay recording fakes.
struct PlayerWithMixer {
    PlayerWithMixer()
    {
        // Copies a default-constructed Settings into the singleton, undoing anything a previous
        // test changed.
        Settings::instance().assign(Settings().values());
        Settings::instance().mixer.FadeOutTime = 3;
        sharedState().player = PlayerState{};
        mixer.setMidiOutput(&h.player.MidiOutput1());
        mixer.setEngine(&h.fakes.engine);
        // These links are global, so the code under test reaches this fixture's mixer, channels,
        // chord and song-book state and player through them.
        neighbours().mixer = &mixer;
        neighbours().channels = &channels;
        neighbours().chords = &mixer.chords().state();
        neighbours().songBook = &mixer.songBook().state();
        neighbours().player = &h.player;
        mixer.loadMixer();
        dispatchHost.setPlayer(&h.player);
        // The dispatch's shortcuts run the real commands.
        shortcuts.onShortcut = [](int code) { ExecuteShortcut(code); };
        // Each song event the harness's handler receives is passed by index to the real event
        // handler.
        h.handler.onEvent = [this](qint32 index) { events.ProcessSongEvents(index); };
        h.fakes.library.listCount = 3;
        h.fakes.library.listSelected = 1;
    }
    ~PlayerWithMixer()
    {
        Settings::instance().assign(Settings().values());
        coreState().DrumsBassSolo = false;
    }

    // The first entry of the master controllers' scale.
    int master() const { return channels.masterControllers().scale.value(0); }
    bool playing() const { return sharedState().player.Playing; }
    void play(const QByteArray &song)
    {
        // Clears the event handler's per-song state before the harness writes the bytes to
        // song.kar and plays that file.
        events.ResetForNewSong();
        h.play(h.writeSong("song.kar", song));
    }

    PlayerHarness h;
    EngineMixerOutput channelOutput;
    // Takes the harness's timers and clock, so it must be declared after `h`.
    ChannelMixer channels{channelOutput, Settings::instance(), h.timers, h.engine.clock};
    MixerWindow mixer{Settings::instance(), channels, h.timers, h.engine.clock};
    FakeCoreServices shortcuts;
    CountingDispatchHost dispatchHost{shortcuts};
    PlayerEventHandler events{h.song,       h.lyrics,   dispatchHost,
                              dispatchHost, h.settings, h.engine.clock};
};
