#pragma once

// The song player with MIDI songs on the built-in synthesizer and media songs on Qt Multimedia,
// and the mixer's channels with the program's default master controllers, installed as the
// player's neighbours: a song's stored volume moves the master, and the master reaches a media
// song as the mixer's slider does. Header-only, for programs that link zelvio_mixer too.

#include "core/neighbours/Neighbours.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelMixerOutput.h"
#include "mixer/ControllerTable.h"
#include "playback/player/PlayerDevice.h"
#include "support/MediaPlayerOnEngine.h"

struct PlayerWithMasters {
    PlayerWithMasters()
    {
        songs.player.device().MidiOutDevice = -1;
        songs.player.device().OpenMidiOutDevice();
        neighbours().channels = &channels;
        neighbours().player = &songs.player;
        const ControllerTable table([](int) { return QString(); });
        channels.setMasterControllers(
            {table.ControllerNumbers, {127, 0, 0, 0}, table.ControllerMin});
    }
    // The song stops while the mixer it gives the host's level back to is still there.
    ~PlayerWithMasters()
    {
        songs.player.StopSong();
        neighbours().channels = nullptr;
        neighbours().player = nullptr;
    }

    MediaPlayerOnEngine songs;
    EngineMixerOutput channelOutput;
    ChannelMixer channels{channelOutput, songs.settings, songs.timers, songs.clock};
};
