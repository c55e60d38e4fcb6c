#pragma once

#include "core/neighbours/ChannelMixerServices.h"
#include "mixer/instruments/InstrumentSelection.h"

#include <QObject>

class ChannelMixerOutput;

// The mixer's channels without its window: it holds the tempo, the transposition, the
// mute, lock and solo tables, the melody channel, which strips are on and have sounded, the
// song's instrument on each channel and the master controllers, sends
// every change through its output and announces it. The mixer window shows it and calls it; the
// player, the library and the core reach it as ChannelMixerServices.
class ChannelMixer : public QObject, public ChannelMixerServices {
    Q_OBJECT
public:
    explicit ChannelMixer(ChannelMixerOutput &output, QObject *parent = nullptr);

    // Values outside their range are held at its end; an unchanged value sends nothing.
    int tempo() const override { return m_tempo; }
    void setTempo(int percent) override;
    int transpose() const override { return m_transpose; }
    void setTranspose(int semitones) override;

    const ChannelFlags &mutedChannels() const override { return m_muted; }
    void setMutedChannels(const ChannelFlags &muted) override;
    void setChannelMuted(int channel, bool muted) override;

    const ChannelFlags &lockedChannels() const override { return m_locked; }
    void setLockedChannels(const ChannelFlags &locked) override;
    void setChannelLocked(int channel, bool locked) override;

    bool channelOn(int channel) const override;
    void setChannelOn(int channel, bool on) override;
    bool channelUsed(int channel) const override;
    void setChannelUsed(int channel, bool used) override;

    int melodyChannel() const override { return m_melody; }
    void setMelodyChannel(int channel) override;
    bool melodySwitchedOff() const override { return m_melodyOff; }
    void setMelodySwitchedOff(bool off) override;

    int savedMasterLevel() const override { return m_savedMaster; }
    void setSavedMasterLevel(int level) override { m_savedMaster = level < 0 ? -1 : level; }

    int soloChannel() const override { return m_solo; }
    void setSoloChannel(int channel) override;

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
    bool fadingOut() const override { return m_fading; }
    void setFadingOut(bool fading) override;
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

    ChannelMixerOutput &m_output;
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
    InstrumentSelection m_selection;
    bool m_fading = false;
};
