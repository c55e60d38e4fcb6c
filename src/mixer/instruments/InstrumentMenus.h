#pragma once

#include "core/neighbours/ChannelPatch.h"

#include <QString>

// What a channel's instrument popup shows when its label is clicked: the instrument menu
// (mnuPPatch, items mnuPatch) for a melodic channel, the drum-kit menu (mnuPDrum, items
// mnuDrums) for channel 9. Items by index: 10 melody default, 20 the channel's current
// instrument ("Set to Original"), 40 lock channel.
struct InstrumentMenuItem {
    bool visible = true;
    QString caption;
    bool checked = false;
};

struct InstrumentMenuSetup {
    bool drums = false;
    bool melodyDefaultVisible = false; // item 10, instrument menu only
    InstrumentMenuItem current;        // item 20
    InstrumentMenuItem lock;           // item 40
};

// The channel's state and the names the player gives for it.
struct InstrumentMenuInput {
    int channel = 0;
    ChannelPatch patch;
    bool hasBank = false; // bank MSB or LSB above 0
    bool locked = false;
    int songMelodyChannel = 0;
    int melodyPatch = -1;   // the melody default program, below 0 none
    QString instrumentName; // InstrumentName(MSB, LSB, program)
    QString programName;    // the General MIDI name of the program
    QString kitText;        // drum channel: "D." and the kit name, or "Drum" and "016"
};

InstrumentMenuSetup PrepareInstrumentMenu(const InstrumentMenuInput &in);
