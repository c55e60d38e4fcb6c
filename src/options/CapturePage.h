#pragma once

#include "platform/IniFile.h"
#include "recording/ChooseAudioFormat.h"

#include <functional>
#include <memory>

class CoreServices;
class RecorderServices;
class VidCap;
class frmOptions;
struct RecordingState;
class CaptureSettings;

// The capture page of the options dialog: lists the capture drivers and tests the chosen one
// at once (the recorder connects it through its video choice), opens the device's own
// dialogs, picks the recording sound format, keeps one of the photo boxes ticked and starts the
// desktop's mixer, sound settings and file-type registration.
class CapturePage {
public:
    struct Services {
        CaptureSettings &capture;
        // Where DriverIndex is written the moment a driver proves to work.
        IniFile settingsFile;
        RecordingState &state;
        RecorderServices &recorder;
        CoreServices &core;
        // A capture object on the program's capture service, to list the drivers.
        std::function<std::unique_ptr<VidCap>()> makeVidCap;
        AudioFormatChooser &formatChooser;
        // Whether the sound input records a format itself (the hardware-only list).
        FormatCheck inputRecords;
    };

    // Connects the page's handlers to the controls of `dialog`, which outlives the page.
    CapturePage(frmOptions &dialog, Services services);

    // Refills the driver list and enables the controls by what the connected driver can do.
    void TestCaptureDriver();

    void cmbVideoDriver_Click();
    void cmdVideoSource_Click();
    void cmdVideoFormat_Click();
    void cmdVideoDisplay_Click();
    void cmdVideoCompression_Click();
    void cmdAudioFormat_Click();
    void cmdAudioMixer_Click();
    void cmdAudioProperty_Click();
    void cmdMultimedia_Click();
    void cmdRegister_Click();
    void chkPhotoOnWindow_Click();
    void chkSavePhoto_Click();

private:
    void fillDriverList();
    // The host kept an unsaved recording when asked before a driver change: the list goes
    // back to the driver in use and the test line says why.
    void keepDriverForRecording();
    void showKept();
    void showTesting(const QString &text);
    void disableAudioFormat();
    void keepOnePhotoBox(const char *clicked, const char *other);

    frmOptions &m_dialog;
    Services m_services;
    bool m_showsKept = false; // the test line says that a recording kept the driver
};
