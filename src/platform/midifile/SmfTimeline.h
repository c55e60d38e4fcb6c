#pragma once

#include "platform/midifile/SmfSong.h"

// Gives each message of a merged song its time in ms from the tempo map and its bar, beat and
// tick from the time signatures. `division` is the header's division word (0 is not allowed:
// the reader replaces it first).
class SmfTimeline {
public:
    static void apply(SmfSong &song, uint16_t division);
};
