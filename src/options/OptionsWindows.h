#pragma once

#include "core/neighbours/Placeholders.h"

#include <memory>

class TimerHost;

// The options subsystem's windows: the options dialog and the about box. Saving the options
// stays with the stand-in until it is built.
class OptionsWindows : public PlaceholderOptions {
public:
    OptionsWindows();
    ~OptionsWindows() override;

    void frmOptions_Show() override;
    void frmAbout_Show() override;

private:
    std::unique_ptr<TimerHost> m_timers;
};
