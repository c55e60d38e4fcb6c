#pragma once

#include <QString>

#include <array>
#include <cstdint>

class ChannelMixerServices;
class MixerServices;
struct PlayerValues;
struct SongRequest;

// Per-channel bytes handed to the engine: entry k belongs to MIDI channel k + 1.
using ChannelMask = std::array<std::uint8_t, 16>;

// Entry value marking a channel list that could not be read (kept in entry 0).
inline constexpr std::uint8_t InvalidChannelList = 9;

// `ParseChannelList`: the channels named in a muted-channel text such as "1,10 16". Numbers
// 1..16 separated by one comma or one blank; anything else stops the reading and puts 9 in
// entry 0, keeping the channels marked before.
ChannelMask ParseChannelList(const QString &text);

// The settings the song parameters read (channels 0-based).
struct SongParamsSettings {
    int MelodyChannel = 3;
    bool MelodySet = false;
    int MelodyPatch = 53;
    int MelodyVolume = 127;
    int KeyChange = 0;
    int TempoChange = 0;
    bool ChorusOn = false;
    int VocalistChannel = 15;

    // The player's settings as they are now.
    static SongParamsSettings of(const PlayerValues &player);
};

// Applies the current song's stored parameters (key, tempo, volume, melody channel, mutes)
// to the mixer's channels, which send them to the engine, and to the mixer's controls; and
// undoes the volume change afterwards.
class SongParams {
public:
    SongParams(MixerServices &mixer, ChannelMixerServices &channels)
        : m_mixer(mixer), m_channels(channels)
    {
    }

    // Called by the player after a MIDI file is opened and before it starts. `vocalist`: the
    // file has a vocalist part.
    void ApplySongParams(const SongRequest &song, const SongParamsSettings &settings, bool vocalist,
                         const QStringList &programNames);
    // Puts the master level back to what it was before the last song's volume change.
    void RestoreMasterVolume();

private:
    void applyMutes(const SongRequest &song, const SongParamsSettings &settings, bool vocalist);
    void applyMelodyLock(const SongParamsSettings &settings, const QStringList &programNames);
    void applyVolume(int songVolume);

    MixerServices &m_mixer;
    ChannelMixerServices &m_channels;
};
