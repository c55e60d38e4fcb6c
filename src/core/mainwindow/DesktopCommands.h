#pragma once

#include <QString>

// The desktop's own programs as the menus start them: a folder in the file manager, the file
// search, the sound and display settings, and web or mail addresses. Each tells the user in a
// message box when there is nothing to start; none goes through a shell.

// Opens `folder` in the desktop's file manager, which starts in it.
void OpenFolder(const QString &folder);
// The desktop's file search on `folder`; false (after the message) when there is no tool.
bool OpenFileSearch(const QString &folder);
void OpenSoundControlPanel();
// The recording volume control (pavucontrol's input page, else the sound settings).
void OpenRecordingMixer();
void OpenDisplaySettings();
// Opens an http, https or mailto address; any other address is refused with a message.
// False when refused or when the desktop could not open it.
bool OpenWebAddress(const QString &address);
