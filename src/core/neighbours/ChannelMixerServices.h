#pragma once

#include "core/neighbours/ChannelPatch.h"
#include "core/neighbours/Neighbours.h"

#include <QList>

#include <array>
#include <cstdint>
#include <functional>

// How a fade-out ended: it ran its time and stopped the song; a pause cut it short; or the
// song was stopped, replaced or left scan mode meanwhile. The master volume is back in every
// case.
enum class FadeOutEnd { Completed, Paused, Cancelled };
using FadeOutDone = std::function<void(FadeOutEnd)>;

// What the player, the library and the core read of the mixer's channels and ask it to
// change: the tempo offset, the transposition, the mute, lock and solo tables the engine
// applies on the way out, the song's controller values, the channel switches and the
// master level with its fade-out. The mixer owns these facts and sends each change at once;
// nothing else writes them. Channels are 0-based.
class ChannelMixerServices {
public:
    // The master controllers, one entry per master slider: the controller number, the master
    // value and the scaling mode (ScaleValue's pct and mode). Empty until the mixer loads.
    struct MasterControllers {
        QList<int> numbers;
        QList<int> scale;
        QList<int> min;

        int upperBound() const { return int(numbers.size()) - 1; }
        bool operator==(const MasterControllers &) const = default;
    };

    // One byte per channel, 1 = set; the engine always receives the whole table.
    using ChannelFlags = std::array<std::uint8_t, 16>;

    static constexpr int MinTempo = -100; // percent
    static constexpr int MaxTempo = 100;
    static constexpr int MinTranspose = -12; // semitones
    static constexpr int MaxTranspose = 12;

    virtual ~ChannelMixerServices() = default;

    // The tempo offset in percent: the engine's playback rate and the lyric deadlines.
    virtual int tempo() const = 0;
    virtual void setTempo(int percent) = 0;
    // Semitones applied to the song; the engine's start takes them too.
    virtual int transpose() const = 0;
    virtual void setTranspose(int semitones) = 0;

    virtual const ChannelFlags &mutedChannels() const = 0;
    virtual void setMutedChannels(const ChannelFlags &muted) = 0;
    bool channelMuted(int channel) const { return flag(mutedChannels(), channel); }

    virtual const ChannelFlags &lockedChannels() const = 0;
    virtual void setLockedChannels(const ChannelFlags &locked) = 0;
    virtual void setChannelLocked(int channel, bool locked) = 0;
    bool channelLocked(int channel) const { return flag(lockedChannels(), channel); }

    // The channel's strip is switched on: its controls send. Nothing goes to the engine.
    virtual bool channelOn(int channel) const = 0;
    virtual void setChannelOn(int channel, bool on) = 0;
    // The strip's on/mute switch, as its button, the melody, vocalist and solo switches and
    // the drums-and-bass solo use it: off sends volume 0, on sends the channel's controller
    // values again (each once), and the mute table follows. Refused with a beep, changing
    // nothing, for the melody channel while the melody is switched off, for the vocalist
    // channel while its guide vocal is held back, and for the channel in solo.
    virtual bool switchChannel(int channel, bool on) = 0;
    bool toggleChannel(int channel) { return switchChannel(channel, !channelOn(channel)); }
    // The song has sounded on the channel since it was loaded.
    virtual bool channelUsed(int channel) const = 0;
    virtual void setChannelUsed(int channel, bool used) = 0;

    // The song's melody channel (0-based), and whether the melody button switched it off.
    virtual int melodyChannel() const = 0;
    virtual void setMelodyChannel(int channel) = 0;
    virtual bool melodySwitchedOff() const = 0;

    // The master volume before the current song changed it (song parameters or a media
    // song), to be put back when the song ends; -1 none.
    virtual int savedMasterLevel() const = 0;
    virtual void setSavedMasterLevel(int level) = 0;

    // The channel in solo, -1 none. Setting it only tells the engine.
    virtual int soloChannel() const = 0;
    virtual void setSoloChannel(int channel) = 0;
    // The solo button of a channel: starts a solo on it, or ends the one running. The other
    // channels go off at the solo level; at the end every channel that has sounded comes
    // back with its controller values. The melody switch goes on and the guide vocal is heard
    // either way.
    virtual void toggleSolo(int channel) = 0;
    // The melody button: the song's melody channel switched off, or back on.
    virtual void toggleMelody() = 0;
    // The vocalist button: the guide vocal of the vocalist channel heard or held back; with
    // the vocalist emulator on, a heard guide vocal gets the emulator's instrument.
    virtual void toggleVocalist() = 0;

    // The song's controller values: one per entry of the master controllers and channel,
    // before master scaling; what a channel sends again when it is switched on. -1 none.
    virtual int controllerValue(int entry, int channel) const = 0;
    // A new song: every channel at full volume, centred pan and 0 for the others. Nothing sent.
    virtual void resetControllerValues() = 0;
    // The song resets all controllers of one channel: its values as at a new song.
    virtual void resetChannelControllers(int channel) = 0;
    // The song sets a controller on a channel; the engine sends it, the mixer keeps it.
    virtual void songControlChange(int channel, int controller, int value) = 0;
    // The host moves a channel's slider (entry 0..3): while the channel is on, its value is
    // kept and sent scaled by the entry's master; a channel that is off keeps its value.
    virtual void setChannelController(int channel, int entry, int value) = 0;

    // A program the host or the settings pick for a channel, sent at once.
    virtual void setChannelProgram(int channel, int program) = 0;
    // The song changes a channel's program: a locked channel keeps its own (the engine holds
    // the song's message back). True when the channel now has the song's program.
    // The channel's record of the program is the song's even when the channel is locked.
    virtual bool songProgramChange(int channel, int program) = 0;

    // The song's instrument on each channel (bank and program), as the player has seen it.
    virtual const ChannelPatch &channelPatch(int channel) const = 0;
    // The song selects a bank on the channel: `controller` is the bank select MSB or LSB.
    virtual void songBankSelect(int channel, int controller, int value) = 0;
    // A new song: no bank, no program, the drum kit 0 on the drum channel.
    virtual void resetChannelPatches() = 0;

    virtual const MasterControllers &masterControllers() const = 0;
    // The table as the mixer window loads it: its masters go to the engine, the controller
    // values start at their reset values.
    virtual void setMasterControllers(const MasterControllers &table) = 0;
    // One entry's master value: to the engine's controller masters, and the channels that are
    // on send their values of that controller scaled by it (a media song takes the volume and
    // pan masters as its own volume instead).
    virtual void setMasterScale(int entry, int value) = 0;

    // The master level: the first master controller's value (0..127), which the volume keys,
    // a song's stored volume and the fade-out move. 100 until the mixer loads its table.
    virtual int masterLevel() const = 0;
    virtual void setMasterLevel(int level) = 0;
    // Puts the master level back to what it was before the song's volume change, if any.
    virtual void RestoreMasterVolume() = 0;
    // Lowers the master level over `ms` (at most FadeOutTime seconds), then stops the song;
    // returns at once and calls `done` when the fade has ended. A call while a fade runs is
    // ignored, and its `done` never runs.
    virtual void FadeOut(long ms, FadeOutDone done = {}) = 0;
    // A running fade-out ends at once, with the master level back (its `done` hears
    // Cancelled): another song is loading, or the song was stopped.
    virtual void CancelFadeOut() = 0;
    // A fade-out is lowering the master level; the player holds back what would disturb it.
    virtual bool fadingOut() const = 0;

    // The channel whose instrument label opened a popup; -1 the options' vocalist voice.
    virtual int selectedChannel() const = 0;
    virtual void setSelectedChannel(int channel) = 0;
    // The instrument a dialog picked: program + 256 x bank LSB + 65536 x bank MSB; -1 while a
    // pick is awaited, or after the bank dialog was cancelled.
    virtual int pickedInstrument() const = 0;
    virtual void setPickedInstrument(int value) = 0;

private:
    static bool flag(const ChannelFlags &flags, int channel)
    {
        return channel >= 0 && channel < int(flags.size()) && flags[std::size_t(channel)] != 0;
    }
};

// The master controllers of the installed mixer; an empty table without one.
inline const ChannelMixerServices::MasterControllers &masterControllers()
{
    static const ChannelMixerServices::MasterControllers none;
    const ChannelMixerServices *channels = neighbours().channels;
    return channels ? channels->masterControllers() : none;
}

// The song's instrument on the channel as the installed mixer holds it; none without one.
inline ChannelPatch channelPatch(int channel)
{
    const ChannelMixerServices *channels = neighbours().channels;
    return channels ? channels->channelPatch(channel) : ChannelPatch{};
}

// The channel whose instrument label opened a popup; channel 0 without a mixer.
inline int selectedInstrumentChannel()
{
    const ChannelMixerServices *channels = neighbours().channels;
    return channels ? channels->selectedChannel() : 0;
}

// The song's melody channel as the installed mixer holds it; channel 0 without a mixer.
inline int songMelodyChannel()
{
    const ChannelMixerServices *channels = neighbours().channels;
    return channels ? channels->melodyChannel() : 0;
}

// The melody button has switched the song's melody channel off.
inline bool melodySwitchedOff()
{
    const ChannelMixerServices *channels = neighbours().channels;
    return channels && channels->melodySwitchedOff();
}
