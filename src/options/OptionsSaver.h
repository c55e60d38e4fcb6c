#pragma once

#include "platform/IniFile.h"

#include <QString>

#include <functional>

class EngineControl;
class MainFrame;
class PlayerServices;
class VidCap;
struct OptionsValues;
struct PlayerState;
struct Settings;

// Saving the options: every value of the dialog goes into the settings, all keys go into the
// settings file in one write, spelled and formed by the groups' key tables, and the running
// program takes the new values at once: the engine timing, play timer, output device, vocalist
// instrument, capture preview rate and marker buttons here; the lyric, mixer and recording
// windows through the changed() signal of each group the save changed. Neighbours that are
// missing (null) are skipped.
class OptionsSaver {
public:
    struct Services {
        Services(Settings &s, IniFile file, PlayerState &player)
            : settings(s), settingsFile(std::move(file)), playerState(player)
        {
        }
        Settings &settings;
        IniFile settingsFile;
        PlayerState &playerState;
        EngineControl *engine = nullptr;
        PlayerServices *player = nullptr;
        MainFrame *frame = nullptr;
        // The connected capture device; null while none is.
        VidCap *captureDevice = nullptr;
        // Whether the marker buttons take room for a MarkersVisible value now.
        std::function<bool(long)> optionShown;
        // The live camera background is on, and the picture it replaced.
        bool captureBackground = false;
        QString savedBackPicture;
    };

    explicit OptionsSaver(Services services);

    // Runs the save over `values`; its working value MarkersShownAtLoad follows the marker
    // buttons. False when the settings file could not be written (a box has said why, with its
    // path); the new values are in force all the same.
    bool SaveOptions(OptionsValues &values);

    // The picture a save stores while the live camera background runs; empty when the look
    // did not change (the recording window keeps it as the picture to restore).
    const QString &newSavedBackPicture() const { return m_newSavedBackPicture; }

private:
    void warnAboutColours(const OptionsValues &values);
    void saveMarkers(OptionsValues &values, IniFile::Batch &batch);
    void savePlayerAndLyricBoxes(const OptionsValues &values, IniFile::Batch &batch);
    void saveTimingAndInitEngine(const OptionsValues &values, IniFile::Batch &batch);
    void saveLyricAndReset(const OptionsValues &values, IniFile::Batch &batch);
    void saveCapture(const OptionsValues &values, IniFile::Batch &batch);
    void saveVocalist(const OptionsValues &values, IniFile::Batch &batch);
    void saveKaraokeLook(const OptionsValues &values, IniFile::Batch &batch);
    void saveOutputDevice(const OptionsValues &values, IniFile::Batch &batch);

    Services m_services;
    QString m_newSavedBackPicture;
};
