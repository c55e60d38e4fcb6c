#pragma once

#include "core/neighbours/ChannelMixerServices.h"
#include "mixer/MasterFadeOut.h"
#include "mixer/SongControllerValues.h"
#include "mixer/instruments/InstrumentSelection.h"

#include <QObject>

class ChannelMixerOutput;
class MixerSettings;
class PlayerSettings;
struct Settings;

// The mixer's channels without its window: it holds the tempo, the transposition, the
// mute, lock and solo tables, the melody channel, which strips are on and have sounded, the
// song's instrument and controller values on each channel and the master controllers; its
// switches (on/mute, solo, melody, vocalist) and its fade-out act on them, send every change
// through its output and announce it. The mixer window shows it and forwards its clicks;
// the player, the library and the core reach it as ChannelMixerServices.
class ChannelMixer : public QObject, public ChannelMixerServices, private FadeOutHost {
    Q_OBJECT
public:
    // The switches read and set the vocalist settings of `settings`; the fade-out steps on
    // `timers` and times itself by `clock`.
    ChannelMixer(ChannelMixerOutput &output, Settings &settings, TimerHost &timers,
                 const Clock &clock, QObject *parent = nullptr);

    // Values outside their range are held at its end; an unchanged value sends nothing.
    int tempo() const override { return m_tempo; }
    void setTempo(int percent) override;
    int transpose() const override { return m_transpose; }
    void setTranspose(int semitones) override;

    const ChannelFlags &mutedChannels() const override { return m_muted; }
    void setMutedChannels(const ChannelFlags &muted) override;
    void setChannelMuted(int channel, bool muted);

    const ChannelFlags &lockedChannels() const override { return m_locked; }
    void setLockedChannels(const ChannelFlags &locked) override;
    void setChannelLocked(int channel, bool locked) override;

    bool channelOn(int channel) const override;
    void setChannelOn(int channel, bool on) override;
    bool switchChannel(int channel, bool on) override;
    bool channelUsed(int channel) const override;
    void setChannelUsed(int channel, bool used) override;

    int melodyChannel() const override { return m_melody; }
    void setMelodyChannel(int channel) override;
    bool melodySwitchedOff() const override { return m_melodyOff; }
    void setMelodySwitchedOff(bool off);

    int savedMasterLevel() const override { return m_savedMaster; }
    void setSavedMasterLevel(int level) override { m_savedMaster = level < 0 ? -1 : level; }

    int soloChannel() const override { return m_solo; }
    void setSoloChannel(int channel) override;
    void toggleSolo(int channel) override;
    void toggleMelody() override;
    void toggleVocalist() override;
    // The vocalist emulator's instrument to the vocalist channel.
    void sendVocalistInstrument();

    int controllerValue(int entry, int channel) const override;
    void resetControllerValues() override;
    void resetChannelControllers(int channel) override;
    void songControlChange(int channel, int controller, int value) override;
    void setChannelController(int channel, int entry, int value) override;

    void setChannelProgram(int channel, int program) override;
    bool songProgramChange(int channel, int program) override;

    const ChannelPatch &channelPatch(int channel) const override;
    void songBankSelect(int channel, int controller, int value) override;
    void resetChannelPatches() override;

    const MasterControllers &masterControllers() const override { return m_masters; }
    void setMasterControllers(const MasterControllers &table) override;
    void setMasterScale(int entry, int value) override;
    int masterLevel() const override;
    void setMasterLevel(int level) override;
    void RestoreMasterVolume() override;
    void FadeOut(long ms, FadeOutDone done = {}) override;
    void CancelFadeOut() override { m_fade.cancel(); }
    bool fadingOut() const override { return m_fading; }
    // A channel value of the entry's controller scaled by the entry's master, as sent.
    int scaledValue(int entry, int value) const;

    int selectedChannel() const override { return m_selection.selectedChannel(); }
    void setSelectedChannel(int channel) override { m_selection.setSelectedChannel(channel); }
    int pickedInstrument() const override { return m_selection.pickedInstrument(); }
    void setPickedInstrument(int value) override { m_selection.setPickedInstrument(value); }

signals:
    void tempoChanged(int percent);
    void keyChanged(int semitones);
    void mutesChanged(const ChannelFlags &muted);
    void locksChanged(const ChannelFlags &locked);
    void soloChanged(int channel);
    // The channel was switched on or off, or has sounded (or the song was reset).
    void channelChanged(int channel);
    // The song's melody channel or the melody button's switch changed.
    void melodyChanged(int channel, bool switchedOff);
    // The vocalist button's switch changed: the guide vocal is heard, or held back.
    void vocalistChanged(bool heard);
    // A controller value of a channel changed (by the song, the host or a reset).
    void controllerChanged(int channel, int entry, int value);
    void programChanged(int channel, int program);
    // The master level moved (by its slider, a song's volume, a key or the fade-out).
    void masterChanged(int level);
    // Any other master controller's value moved.
    void masterScaleChanged(int entry, int value);
    void fadeStarted();
    void fadeEnded();

private:
    static ChannelFlags normalised(const ChannelFlags &flags);
    static ChannelFlags withChannel(ChannelFlags table, int channel, bool set);

    bool switchRefused(int channel) const;
    void sendController(int channel, int entry, int value);
    void sendControllerValues(int channel);
    void sendSoloLevel(int channel);
    void setVocalistHeard(bool heard);
    void setControllerValue(int channel, int entry, int value);
    void sendMaster(int entry);

    // FadeOutHost: the fade moves the master level and watches the player.
    int masterVolume() const override { return masterLevel(); }
    void setMasterVolume(int value) override { setMasterLevel(value); }
    void setFadingOut(bool fading) override;
    bool scanMode() const override;
    bool paused() const override;
    bool interruptAll() const override;
    void stopSong() override;

    ChannelMixerOutput &m_output;
    PlayerSettings &m_player;
    const MixerSettings &m_mixer;
    int m_tempo = 0;
    int m_transpose = 0;
    ChannelFlags m_muted{};
    ChannelFlags m_locked{};
    std::array<bool, 16> m_on{};
    std::array<bool, 16> m_used{};
    int m_melody = 0;
    bool m_melodyOff = false;
    int m_savedMaster = -1;
    int m_solo = -1;
    std::array<ChannelPatch, 16> m_patches{};
    MasterControllers m_masters;
    SongControllerValues m_values;
    InstrumentSelection m_selection;
    bool m_fading = false;
    MasterFadeOut m_fade;
};
