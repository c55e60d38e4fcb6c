#pragma once

#include "core/neighbours/OptionsServices.h"

#include <memory>

class EngineControl;
class frmOptions;
class TimerHost;

// The options subsystem's windows: the options dialog and the about box. OK and Apply save
// through OptionsSaver over the program's settings and neighbours.
class OptionsWindows : public OptionsServices {
public:
    OptionsWindows();
    ~OptionsWindows() override;

    void frmOptions_Show() override;
    void frmAbout_Show() override;
    // Saves the open options dialog as Apply does; nothing when none is open.
    void SaveOptions() override;
    // The file-type association dialog.
    void cmdRegister_Click() override;
    // The engine a save initialises again; given at wiring.
    void setEngine(EngineControl *engine) { m_engine = engine; }

private:
    bool save(frmOptions &dialog);

    std::unique_ptr<TimerHost> m_timers;
    EngineControl *m_engine = nullptr;
    frmOptions *m_open = nullptr;
};
