/*
 * Gives a channel its instrument by sending bank select MSB, bank select LSB and the program
 * change, in that order. A program of 0 or above goes out with bank 0.0, and a negative program
 * resends the channel's recorded patch.
 */
#include "mixer/instruments/SetProgram.h"

#include "core/neighbours/ChannelMixerServices.h"
#include "mixer/MixerOutput.h"
#include "platform/queue/MidiCodes.h"

ChannelPatch SetProgram(int program, int channel, const MixerOutput &output)
{
    const ChannelPatch patch = program >= 0 ? ChannelPatch{0, 0, program} : channelPatch(channel);
    // The control-change status combines the message code with the channel bits kept by the mask.
    const int cc = Midi::ControlChange + (channel & Midi::ChannelMask);
    output.shortMessage(cc, Midi::BankSelectMsb, patch.BankMsb, MixerOutput::Tag::Zero);
    output.shortMessage(cc, Midi::BankSelectLsb, patch.BankLsb, MixerOutput::Tag::Zero);
    output.programChange(channel, patch.Program, MixerOutput::Tag::Zero);
    return patch;
}
