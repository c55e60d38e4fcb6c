#pragma once

#include "platform/ui/Beeper.h"

// Counts beeps. Installs itself for its lifetime.
class FakeBeeper : public Beeper {
public:
    FakeBeeper() { Beeper::setInstance(this); }
    ~FakeBeeper() override { Beeper::setInstance(nullptr); }
    void beep() override { ++count; }
    int count = 0;
};
