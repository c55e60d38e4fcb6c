#pragma once

#include <QString>
#include <QStringList>

class ChannelMixerServices;
struct PlayerValues;
struct SongRequest;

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

// What the song parameters show besides the channels: the melody button's tool tip and a
// channel's instrument label.
class SongParamsView {
public:
    virtual ~SongParamsView() = default;
    virtual void setMelodyToolTip(const QString &text) = 0;
    virtual void setProgramLabel(int channel, const QString &text) = 0;
};

// Applies the current song's stored parameters (key, tempo, volume, melody channel, mutes)
// to the mixer's channels, which send them to the engine, and shows the melody channel and
// its instrument.
class SongParams {
public:
    SongParams(ChannelMixerServices &channels, SongParamsView &view)
        : m_channels(channels), m_view(view)
    {
    }

    // Called by the player after a MIDI file is opened and before it starts. `vocalist`: the
    // file has a vocalist part.
    void ApplySongParams(const SongRequest &song, const SongParamsSettings &settings, bool vocalist,
                         const QStringList &programNames);

private:
    void applyMutes(const SongRequest &song, const SongParamsSettings &settings, bool vocalist);
    void applyMelodyLock(const SongParamsSettings &settings, const QStringList &programNames);
    void applyVolume(int songVolume);

    ChannelMixerServices &m_channels;
    SongParamsView &m_view;
};
