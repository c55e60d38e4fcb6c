#pragma once

#include "core/neighbours/CoreServices.h"

// The core's services over the main window and the library: status panels through the frame,
// documents and the sound settings through the desktop, the focus through the library's views. The
// shortcut dispatcher is not part of the program yet: a shortcut does nothing.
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
