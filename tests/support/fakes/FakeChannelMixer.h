/*
 * Stands in for the channel mixer behind ChannelMixerServices: each value the code under test sets
 * is kept in a public field a test can read or preset, and the getters answer from those fields.
 * Calls a test checks by order go to the shared CallLog, some always and others only through note
 * when logCalls is set. Transpose, the muted and locked tables and the solo channel are also
 * handed to the mMidiOut functions. FadeOut finishes at once, calling onFadeOut and then the done
 * callback with fadeEnd.
 */
#pragma once

#include "core/neighbours/ChannelMixerServices.h"
#include "support/fakes/CallLog.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

// The mixer's channels as the player, the library and the core reach them: the values they
// set, the program changes asked for, and (with `logCalls`) each change in the log, in order.
// The tables and the key go on to the installed engine, as the mixer's would.
class FakeChannelMixer : public ChannelMixerServices {
public:
    // The log is held by reference and must outlive the fake.
    explicit FakeChannelMixer(CallLog &log) : m_log(log) {}
    // Out of line: the fake's virtual functions are compiled once, in its own file.
    ~FakeChannelMixer() override;

    int tempo() const override { return tempoPercent; }
    void setTempo(int percent) override
    {
        // Clamped before logging, so the log shows the stored value.
        tempoPercent = std::clamp(percent, MinTempo, MaxTempo);
        note(QStringLiteral("setTempo(%1)").arg(tempoPercent));
    }
    int transpose() const override { return semitones; }
    void setTranspose(int value) override;
    const ChannelFlags &mutedChannels() const override { return muted; }
    void setMutedChannels(const ChannelFlags &table) override;
    const ChannelFlags &lockedChannels() const override { return locked; }
    void setLockedChannels(const ChannelFlags &table) override;
    void setChannelLocked(int channel, bool on) override
    {
        // Changes one entry of a copy and sends the whole table through setLockedChannels, so the
        // change is logged and passed on like a full table; channel must be 0 to 15.
        ChannelFlags table = locked;
        table[std::size_t(channel)] = on ? 1 : 0;
        setLockedChannels(table);
    }
    // flag answers false for a channel outside 0..15, while the setter below uses at(), which
    // throws std::out_of_range.
    bool channelOn(int channel) const override { return flag(on, channel); }
    void setChannelOn(int channel, bool value) override { on.at(std::size_t(channel)) = value; }
    bool channelUsed(int channel) const override { return flag(used, channel); }
    void setChannelUsed(int channel, bool value) override { used.at(std::size_t(channel)) = value; }
    int melodyChannel() const override { return melody; }
    void setMelodyChannel(int channel) override { melody = channel; }
    bool melodySwitchedOff() const override { return melodyOff; }
    void setMelodySwitchedOff(bool off) { melodyOff = off; }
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
        // The program is stored whether or not the channel is locked; only the returned value
        // depends on channelLocked.
        patches.at(std::size_t(channel)).Program = program;
        return !channelLocked(channel);
    }
    const ChannelPatch &channelPatch(int channel) const override
    {
        // Masked to four bits, so any channel number maps into the table: 17 reads channel 1's
        // patch.
        return patches.at(std::size_t(channel & 15));
    }
    void songBankSelect(int channel, int controller, int value) override
    {
        // Controller 0 sets the bank MSB; every other number, such as 32, sets the LSB.
        ChannelPatch &patch = patches.at(std::size_t(channel));
        (controller == 0 ? patch.BankMsb : patch.BankLsb) = value;
    }
    void resetChannelPatches() override
    {
        // Every patch gets the same start value, then channel 9 alone has Program 0.
        patches.fill(ChannelPatch{0, 0, -1});
        patches[9].Program = 0;
    }
    const MasterControllers &masterControllers() const override { return masters; }
    void setMasterControllers(const MasterControllers &table) override { masters = table; }
    void setMasterScale(int entry, int value) override { masters.scale[entry] = value; }
    int masterLevel() const override { return master; }
    void setMasterLevel(int level) override { master = level; }
    void RestoreMasterVolume() override { m_log.add("RestoreMasterVolume"); }
    // A fade of no length: it ends (as `fadeEnd` says) before FadeOut returns.
    void FadeOut(long ms, FadeOutDone done) override
    {
        // Logged whether or not logCalls is set; the hook runs before done, so a test can act
        // while the fade is still under way.
        m_log.add(QStringLiteral("FadeOut(%1)").arg(ms));
        if (onFadeOut)
            onFadeOut();
        if (done)
            done(fadeEnd);
    }
    void CancelFadeOut() override { note("CancelFadeOut"); }
    bool fadingOut() const override { return fading; }

    // The switches, as the core's commands call them.
    bool switchChannel(int channel, bool value) override
    {
        m_log.add(QStringLiteral("switchChannel(%1,%2)").arg(channel).arg(value ? "on" : "off"));
        on.at(std::size_t(channel)) = value;
        // Always reports success; at() throws on a channel outside 0..15.
        return true;
    }
    void toggleSolo(int channel) override
    {
        m_log.add(QStringLiteral("toggleSolo(%1)").arg(channel));
    }
    void toggleMelody() override { m_log.add("toggleMelody"); }
    void toggleVocalist() override { m_log.add("toggleVocalist"); }

    // The song's controller values, by controller number and channel.
    int controllerValue(int entry, int channel) const override
    {
        // The entry is first turned into a controller number through masters.numbers; -1 when the
        // song set no value for that pair.
        return values.value({masters.numbers.value(entry), channel}, -1);
    }
    void resetControllerValues() override
    {
        values.clear();
        m_log.add("resetControllerValues");
    }
    void resetChannelControllers(int channel) override
    {
        for (int controller : masters.numbers)
            values[{controller, channel}] = controller == 7 ? 127 : controller == 10 ? 64 : 0;
    }
    void songControlChange(int channel, int controller, int value) override
    {
        values[{controller, channel}] = value;
    }
    void setChannelController(int channel, int entry, int value) override
    {
        // A change on a switched-off channel is dropped.
        if (channelOn(channel))
            values[{masters.numbers.value(entry), channel}] = value;
    }
    int selectedChannel() const override { return selected; }
    void setSelectedChannel(int channel) override { selected = channel; }
    int pickedInstrument() const override { return picked; }
    void setPickedInstrument(int value) override { picked = value; }

    static QString text(const ChannelFlags &table)
    {
        // One number per flag, joined by commas: a table starting 1,0 gives a text starting
        // "1,0,".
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
    // One pair per call, duplicates kept, in call order.
    QList<QList<int>> programs; // channel, program
    std::array<ChannelPatch, 16> patches{};
    MasterControllers masters;
    int master = 100;                  // the master level
    QMap<QPair<int, int>, int> values; // the song's controller values: controller, channel
    bool fading = false;
    std::function<void()> onFadeOut; // a key let through while the volume fades
    FadeOutEnd fadeEnd = FadeOutEnd::Completed;
    int selected = 0;
    int picked = 0;
    // Gates only the calls that go through note; the others are always logged.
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
