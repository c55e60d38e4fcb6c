#pragma once

// The player window on the program's own engine and built-in synthesizer (device -1) on the
// steady clock, with QTimer timers and stand-ins for its neighbours: a song played as the
// program plays it, its sound going to the audio server this process names (PULSE_SERVER).
// Header-only: include it only from programs that link zelvio_lyrics.

#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "lyrics/linebuilder/LineBuilder.h"
#include "lyrics/linebuilder/LyricLineState.h"
#include "platform/engine/HeardClock.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/Clock.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/sound/SystemOutputDevices.h"
#include "playback/SongState.h"
#include "playback/player/PlayerDevice.h"
#include "playback/player/SongPlayer.h"
#include "playback/player/frmPlay.h"
#include "playback/timers/QtTimerHost.h"
#include "support/FakeCoreServices.h"
#include "support/FakeLyricsDisplay.h"
#include "support/FixedWidthMeasurer.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"

#include <cstdint>

class PlayerOnSynth {
public:
    static constexpr const char *SoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

    // Starts the engine and opens device -1 through the PulseAudio driver only: never ALSA,
    // which could reach a sound card or the machine's own server.
    PlayerOnSynth()
    {
        fakes.channels.setMasterControllers({{7, 10, 93, 91}, {}, {}});
        settings.player.TurboStart = false; // the song's lead-in is part of what is heard
        installMidiEngine(&engine);
        mMidiOutInit(-1, 0, 0, 0, settings.player.TimerAccuracy, &registeredMidiEngineCallback);
        player.InitResetSysex();
        player.device().MidiOutDevice = -1;
        player.device().OpenMidiOutDevice();
    }
    ~PlayerOnSynth()
    {
        player.InterrompiTutto();
        engine.finalize();
        installMidiEngine(nullptr);
    }

    SteadyClock clock;
    SystemOutputDevices devices{
        SystemOutputDevices::Options{{}, [] { return std::string(SoundFont); }, {"pulseaudio"}}};
    TimedMidiEngine engine{clock, devices};
    FakeNeighbours fakes;
    FakeCoreServices core;
    QtTimerHost timers;
    SongState song;
    Settings settings;
    LyricLineState lineState;
    FixedWidthMeasurer measurer;
    HeardClock heardClock{clock};
    LineBuilder lines{lineState, song, measurer, heardClock};
    FakeLyricsDisplay lyrics;
    SongPlayer player{{timers, clock, core, song, settings, lines, fakes.mixer, &lyrics}};
    frmPlay window{player};
};
