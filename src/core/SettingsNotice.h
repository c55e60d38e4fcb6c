#pragma once

class IniFile;
class QString;

// Tells the user that a change of the settings was not saved: message 2000 with the file's
// path, in the status bar, or in a message box while there is no main window yet. An action
// that writes several keys collects their results and calls this once.
// A write the file refused for a line break says so (message 2734) instead.
// Returns `written`.
bool noticeUnlessWritten(bool written, const IniFile &settingsFile);

// What noticeUnlessWritten says of a write `settingsFile` did not make, for callers that show
// it their own way.
QString settingsNotWrittenText(const IniFile &settingsFile);

// The same for a settings file that is not an IniFile (the sound format file): message 2000
// with `path`.
bool noticeUnlessWritten(bool written, const QString &path);
