#pragma once

// The instrument of a mixer channel: bank select MSB and LSB, and the program (-1 none yet).
struct ChannelPatch {
    int BankMsb = 0;
    int BankLsb = 0;
    int Program = -1;
};
