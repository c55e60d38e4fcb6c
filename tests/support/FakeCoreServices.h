#pragma once

#include "core/neighbours/CoreServices.h"

#include <QMap>
#include <QStringList>

#include <functional>

// Records what the player asks of the core: panel texts, shortcuts, opened documents, the
// sound settings, focus moves and the end of the program.
class FakeCoreServices : public CoreServices {
public:
    QString panelText(int panel) const override { return panels.value(panel); }
    void setPanelText(int panel, const QString &text) override { panels[panel] = text; }
    void ExecuteShortcut(int keyCode) override
    {
        shortcuts << keyCode;
        if (onShortcut)
            onShortcut(keyCode);
    }
    void OpenDocument(const QString &path) override { opened << path; }
    void OpenSoundControlPanel() override { ++soundPanelOpened; }
    void OpenRecordingMixer() override { ++recordingMixerOpened; }
    void FocusSongList() override { ++focusMoves; }
    void EndProgram(int code) override { endCodes << code; }

    int recordingMixerOpened = 0;
    QMap<int, QString> panels;
    QList<int> shortcuts;
    std::function<void(int)> onShortcut;
    QStringList opened;
    int soundPanelOpened = 0;
    int focusMoves = 0;
    QList<int> endCodes;
};
