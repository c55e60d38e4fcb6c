#pragma once

#include "core/neighbours/ChannelMixerServices.h"

// Where the channel mixer's changes go: the engine's tables and the player's output object.
class ChannelMixerOutput {
public:
    using ChannelFlags = ChannelMixerServices::ChannelFlags;

    virtual ~ChannelMixerOutput() = default;

    virtual void setMuted(const ChannelFlags &muted) = 0;
    virtual void setLocked(const ChannelFlags &locked) = 0;
    // -1 ends the solo.
    virtual void setSolo(int channel) = 0;
    // Every sounding note off, so none hangs at the old pitch.
    virtual void silenceNotes() = 0;
    virtual void setTranspose(int semitones) = 0;
    virtual void setTempo(int percent) = 0;
    virtual void programChange(int channel, int program) = 0;
    // The master of `controller`: the engine scales the channels' values by it on the way out
    // (ScaleValue's pct and mode).
    virtual void setControllerMaster(int controller, int value, int mode) = 0;
};

// The program's output: the engine's table functions, the player's panic and tempo, and its
// output object MidiOutput1 for the program change.
class EngineMixerOutput : public ChannelMixerOutput {
public:
    void setMuted(const ChannelFlags &muted) override;
    void setLocked(const ChannelFlags &locked) override;
    void setSolo(int channel) override;
    void silenceNotes() override;
    void setTranspose(int semitones) override;
    void setTempo(int percent) override;
    void programChange(int channel, int program) override;
    void setControllerMaster(int controller, int value, int mode) override;
};
