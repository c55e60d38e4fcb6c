#pragma once

#include "core/neighbours/ChannelMixerServices.h"

// Where the channel mixer's changes go: the engine's tables, the player's output object and
// media volume, and the settings file.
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
    // A Control Change sent at once; the value is held within a data byte.
    virtual void controlChange(int channel, int controller, int value) = 0;
    // An instrument (bank and program) for a channel, as the player sends one.
    virtual void sendInstrument(int msb, int lsb, int program, int channel) = 0;
    // The master of `controller`: the engine scales the channels' values by it on the way out
    // (ScaleValue's pct and mode).
    virtual void setControllerMaster(int controller, int value, int mode) = 0;
    // A media song plays at the volume and pan masters instead.
    virtual void setMediaVolume(int volume, int pan) = 0;
    // The settings file keeps a master value for the next start.
    virtual void saveMaster(int controller, int value) = 0;
};

// The program's output: the engine's table functions, the player's panic, tempo, instruments
// and media volume, its output object MidiOutput1 for what is sent at once, and ZELVIO.INI.
class EngineMixerOutput : public ChannelMixerOutput {
public:
    void setMuted(const ChannelFlags &muted) override;
    void setLocked(const ChannelFlags &locked) override;
    void setSolo(int channel) override;
    void silenceNotes() override;
    void setTranspose(int semitones) override;
    void setTempo(int percent) override;
    void programChange(int channel, int program) override;
    void controlChange(int channel, int controller, int value) override;
    void sendInstrument(int msb, int lsb, int program, int channel) override;
    void setControllerMaster(int controller, int value, int mode) override;
    void setMediaVolume(int volume, int pan) override;
    void saveMaster(int controller, int value) override;
};
