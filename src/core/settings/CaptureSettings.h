/*
 * Declares the [VideoCapture] values as a plain struct and binds them to their key table through
 * SettingsPartOf. CaptureSettings adds nothing of its own.
 */
#pragma once

#include "core/settings/SettingsPart.h"

#include <QString>

// The camera, the recording and its sound: the [VideoCapture] keys.
struct CaptureValues {
    int DriverIndex;
    int CaptureRate;
    int PreviewRate;
    int MaxTime; // minutes
    bool AudioCapture;
    bool VideoOverlay;
    bool SavePhoto;
    bool PhotoOnWindow;
    int CapSave;
    bool AudioFmtHard;
    bool ShowCompression;
    int YieldValue;
    int FPSView;
    int AudioBufferSize; // KB
    QString AudioEncoder;
    QString AudioEncoderParam;

    // The defaulted comparison checks every field, so any one changed value makes two sets
    // unequal.
    bool operator==(const CaptureValues &) const = default;
    // Nothing is adjusted after any read step.
    void afterRead(ReadStep) {}
};

// Declared here so that code using this header links to the table defined in the source file.
template <> std::span<const settingskeys::Key<CaptureValues>> SettingsPartOf<CaptureValues>::keys();

class CaptureSettings : public SettingsPartOf<CaptureValues> {};
