#include "mixer/ChannelMixerOutput.h"

#include "mixer/MixerContext.h"
#include "mixer/MixerOutput.h"
#include "platform/engine/MidiOutApi.h"

void EngineMixerOutput::setMuted(const ChannelFlags &muted)
{
    mMidiOutMuted(muted.data());
}

void EngineMixerOutput::setLocked(const ChannelFlags &locked)
{
    mMidiOutLocked(locked.data());
}

void EngineMixerOutput::setSolo(int channel)
{
    mMidiOutSolo(channel);
}

void EngineMixerOutput::silenceNotes()
{
    midiPanic();
}

void EngineMixerOutput::setTranspose(int semitones)
{
    mMidiOutTrans(semitones);
}

void EngineMixerOutput::setTempo(int percent)
{
    MixerOutput().setPlayBackRate(percent);
    setSongTempoPercent(percent);
}

void EngineMixerOutput::programChange(int channel, int program)
{
    MixerOutput().programChange(channel, program, MixerOutput::Tag::Zero);
}

void EngineMixerOutput::setControllerMaster(int controller, int value, int mode)
{
    mMidiOutControllers(controller, value, mode);
}
