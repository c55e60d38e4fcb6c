#pragma once

#include "core/neighbours/ChannelPatch.h"

class MixerOutput;

// The instrument a channel is given: a program 0..127 with bank 0.0, or, for a negative
// program, the channel's own record of the song (as the player saw it, held by the channel mixer).
// Sends bank select MSB, bank select LSB and the program change, each with tag 0 at once;
// a value outside 0..127 (a program the song never set) is left out. Returns the record sent.
ChannelPatch SetProgram(int program, int channel, const MixerOutput &output);
