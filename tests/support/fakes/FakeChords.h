#pragma once

#include "core/neighbours/ChordServices.h"

// The mixer's chord engine as the player and the core reach it: whether its window is shown
// and its scan, as the test sets them, and how often a song's start and end cleared it.
class FakeChords : public ChordServices {
public:
    bool chordsShown() const override { return shown; }
    int scanMode() const override { return scan; }
    void forgetLastChord() override { ++lastChordsForgotten; }
    void forgetLastHistoryEntry() override { ++historyEntriesForgotten; }

    bool shown = false;
    int scan = -1;
    int lastChordsForgotten = 0;
    int historyEntriesForgotten = 0;
};
