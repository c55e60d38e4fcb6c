#pragma once

#include "core/neighbours/ChannelMixerServices.h"
#include "support/fakes/CallLog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>

// The mixer's channels as the player, the library and the core reach them: the values they
// set, the program changes asked for, and (with `logCalls`) each change in the log, in order.
// The tables and the key go on to the installed engine, as the mixer's would.
class FakeChannelMixer : public ChannelMixerServices {
public:
    explicit FakeChannelMixer(CallLog &log) : m_log(log) {}
    // Out of line: the fake's virtual functions are compiled once, in its own file.
    ~FakeChannelMixer() override;

    int tempo() const override { return tempoPercent; }
    void setTempo(int percent) override
    {
        tempoPercent = std::clamp(percent, MinTempo, MaxTempo);
        note(QStringLiteral("setTempo(%1)").arg(tempoPercent));
    }
    int transpose() const override { return semitones; }
    void setTranspose(int value) override;
    const ChannelFlags &mutedChannels() const override { return muted; }
    void setMutedChannels(const ChannelFlags &table) override;
    void setChannelMuted(int channel, bool on) override
    {
        ChannelFlags table = muted;
        table[std::size_t(channel)] = on ? 1 : 0;
        setMutedChannels(table);
    }
    const ChannelFlags &lockedChannels() const override { return locked; }
    void setLockedChannels(const ChannelFlags &table) override;
    void setChannelLocked(int channel, bool on) override
    {
        ChannelFlags table = locked;
        table[std::size_t(channel)] = on ? 1 : 0;
        setLockedChannels(table);
    }
    bool channelOn(int channel) const override { return flag(on, channel); }
    void setChannelOn(int channel, bool value) override { on.at(std::size_t(channel)) = value; }
    bool channelUsed(int channel) const override { return flag(used, channel); }
    void setChannelUsed(int channel, bool value) override { used.at(std::size_t(channel)) = value; }
    int melodyChannel() const override { return melody; }
    void setMelodyChannel(int channel) override { melody = channel; }
    bool melodySwitchedOff() const override { return melodyOff; }
    void setMelodySwitchedOff(bool off) override { melodyOff = off; }
    int savedMasterLevel() const override { return savedMaster; }
    void setSavedMasterLevel(int level) override { savedMaster = level; }
    int soloChannel() const override { return solo; }
    void setSoloChannel(int channel) override;
    void setChannelProgram(int channel, int program) override
    {
        programs << QList<int>{channel, program};
        note(QStringLiteral("setChannelProgram(%1,%2)").arg(channel).arg(program));
    }
    bool songProgramChange(int channel, int program) override
    {
        patches.at(std::size_t(channel)).Program = program;
        return !channelLocked(channel);
    }
    const ChannelPatch &channelPatch(int channel) const override
    {
        return patches.at(std::size_t(channel & 15));
    }
    void songBankSelect(int channel, int controller, int value) override
    {
        ChannelPatch &patch = patches.at(std::size_t(channel));
        (controller == 0 ? patch.BankMsb : patch.BankLsb) = value;
    }
    void resetChannelPatches() override
    {
        patches.fill(ChannelPatch{0, 0, -1});
        patches[9].Program = 0;
    }
    const MasterControllers &masterControllers() const override { return masters; }
    void setMasterControllers(const MasterControllers &table) override { masters = table; }
    void setMasterScale(int entry, int value) override { masters.scale[entry] = value; }
    int masterLevel() const override { return master; }
    void setMasterLevel(int level) override { master = level; }
    bool fadingOut() const override { return fading; }
    void setFadingOut(bool value) override { fading = value; }
    int selectedChannel() const override { return selected; }
    void setSelectedChannel(int channel) override { selected = channel; }
    int pickedInstrument() const override { return picked; }
    void setPickedInstrument(int value) override { picked = value; }

    static QString text(const ChannelFlags &table)
    {
        QStringList bits;
        for (std::uint8_t b : table)
            bits << QString::number(b);
        return bits.join(',');
    }

    int tempoPercent = 0;
    int semitones = 0;
    ChannelFlags muted{};
    ChannelFlags locked{};
    std::array<bool, 16> on{};
    std::array<bool, 16> used{};
    int melody = 0;
    bool melodyOff = false;
    int savedMaster = -1;
    int solo = -1;
    QList<QList<int>> programs; // channel, program
    std::array<ChannelPatch, 16> patches{};
    MasterControllers masters;
    int master = 100; // the master level
    bool fading = false;
    int selected = 0;
    int picked = 0;
    bool logCalls = false;

private:
    static bool flag(const std::array<bool, 16> &table, int channel)
    {
        return channel >= 0 && channel < 16 && table[std::size_t(channel)];
    }
    void note(const QString &call)
    {
        if (logCalls)
            m_log.add(call);
    }
    CallLog &m_log;
};
