#pragma once

#include "core/neighbours/Placeholders.h"

// The options subsystem's windows built so far: the about box. The options dialog stays
// with the stand-in until it is built.
class OptionsWindows : public PlaceholderOptions {
public:
    void frmAbout_Show() override;
};
