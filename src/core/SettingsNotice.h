#pragma once

class IniFile;

// Tells the user that a change of the settings was not saved: message 2000 with the file's
// path, in the status bar, or in a message box while there is no main window yet. An action
// that writes several keys collects their results and calls this once.
// Returns `written`.
bool noticeUnlessWritten(bool written, const IniFile &settingsFile);
