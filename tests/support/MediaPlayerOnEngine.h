#pragma once

// The song player on the steady clock and QTimer timers, with media songs on Qt Multimedia and
// MIDI songs on the program's engine (the built-in synthesizer through PulseAudio once the
// player opens device -1), and stand-ins for its neighbours; the mixer's channels are a fake
// at full master level. Header-only: include it only from programs that link zelvio_lyrics
// and zelvio_media.

#include "core/Settings.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/media/QtMediaBackend.h"
#include "platform/queue/Clock.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/sound/SystemOutputDevices.h"
#include "playback/SongState.h"
#include "playback/media/MediaDevice.h"
#include "playback/player/SongPlayer.h"
#include "playback/timers/QtTimerHost.h"
#include "support/FakeCoreServices.h"
#include "support/FakeLyricLineBuilder.h"
#include "support/FakeLyricsDisplay.h"
#include "support/PlayerOnSynth.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"

struct MediaPlayerOnEngine {
    MediaPlayerOnEngine()
    {
        fakes.channels.setMasterControllers({{7, 10, 93, 91}, {127, -1, 0, 0}, {}});
        fakes.channels.master = 127;
        installMidiEngine(&engine);
        mMidiOutInit(-1, 0, 0, 0, settings.player.TimerAccuracy, &registeredMidiEngineCallback);
        player.InitResetSysex();
    }
    ~MediaPlayerOnEngine()
    {
        player.StopSong();
        engine.finalize();
        installMidiEngine(nullptr);
    }

    SteadyClock clock;
    SystemOutputDevices devices{SystemOutputDevices::Options{
        {}, [] { return std::string(PlayerOnSynth::SoundFont); }, {"pulseaudio"}}};
    TimedMidiEngine engine{clock, devices};
    FakeNeighbours fakes;
    FakeCoreServices core;
    QtTimerHost timers;
    SongState song;
    Settings settings;
    FakeLyricLineBuilder lines{&song.Table};
    FakeLyricsDisplay lyrics;
    QtMediaBackend backend;
    MediaDevice media{backend, settings.display};
    SongPlayer player{
        {timers, clock, core, song, settings, lines, fakes.mixer, &lyrics, nullptr, &media}};
};
