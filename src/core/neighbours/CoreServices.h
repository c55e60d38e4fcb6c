#pragma once

#include <QString>

// What the windows above the core use of the main window and the core's commands that is not
// a plain function: the status bar, the shortcut dispatcher, opening a document, the sound
// settings, the focus of the song list and the end of the program.
class CoreServices {
public:
    virtual ~CoreServices() = default;

    // Panels of the status bar sBar: 1 the song, 2 the song status, 3 the database, 4 Caps Lock.
    virtual QString panelText(int panel) const = 0;
    virtual void setPanelText(int panel, const QString &text) = 0;

    // Runs the command of a shortcut key (key code 2: the next song, whatever the table says).
    virtual void ExecuteShortcut(int keyCode) = 0;
    // Opens a regular file with the program the desktop gives its type; never a shell string.
    virtual void OpenDocument(const QString &path) = 0;
    // Opens the desktop's sound settings, or tells the user there is no such tool.
    virtual void OpenSoundControlPanel() = 0;
    // Opens the desktop's recording volume control, or tells the user there is none.
    virtual void OpenRecordingMixer() = 0;
    // Gives the keyboard focus back to the library's song view (not while the lyrics fill
    // the screen).
    virtual void FocusSongList() = 0;
    // Ends the program at once with `code` (a device that cannot be opened at start-up).
    virtual void EndProgram(int code) = 0;
};
