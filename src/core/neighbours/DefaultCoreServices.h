#pragma once

#include "core/neighbours/CoreServices.h"

// The core's services as the program gives them to the player and the windows above the core:
// status panels through the frame, shortcuts through the shortcut dispatcher (its in-progress
// guard decides what a nested key may do), documents and the sound settings through the
// desktop, the focus through the library's views.
class DefaultCoreServices : public CoreServices {
public:
    QString panelText(int panel) const override;
    void setPanelText(int panel, const QString &text) override;
    void ExecuteShortcut(int keyCode) override;
    void OpenDocument(const QString &path) override;
    void OpenSoundControlPanel() override;
    void OpenRecordingMixer() override;
    void FocusSongList() override;
    void EndProgram(int code) override;
};
