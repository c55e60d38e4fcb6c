#pragma once

// What the application core uses of the options and information dialogs.
class OptionsServices {
public:
    virtual ~OptionsServices() = default;

    // Writes the options back to the settings file and re-initialises the engine.
    virtual void SaveOptions() = 0;
    // The options dialog, modal, on the page of OptionsCaller.
    virtual void frmOptions_Show() = 0;
    virtual void frmAbout_Show() = 0;
    // The options dialog's register button: the file association window, modal.
    virtual void cmdRegister_Click() = 0;
};
