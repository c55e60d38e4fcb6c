#pragma once

#include "recording/AudioFormatRec.h"

#include <QString>

class VidCap;

// The recording subsystem's program-wide values, owned by the recorder and read by the options
// dialog and the lyrics.
struct RecordingState {
    AudioFormatRec AudioFormat = AudioFormatRec::defaultFormat();
    // The capture object in use; null while no driver is connected.
    VidCap *CaptureDevice = nullptr;
    // 0 nothing chosen, 1 audio, 2 video.
    long RecordMode = 0;
    // An audio recording runs.
    bool Recording = false;
    // A capture to file has been started and not yet ended.
    bool CaptureActive = false;
    // The capture's error callback fired during this capture.
    bool CaptureError = false;
    // The live picture is the karaoke background.
    bool CaptureBackground = false;
    // The karaoke background picture to restore after the live background.
    QString SavedBackPicture;
    // Capture drivers found when the window loaded.
    long CaptureDriverCount = 0;
};
