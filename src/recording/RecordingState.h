#pragma once

#include "recording/AudioFormatRec.h"

class VidCap;

// The recording subsystem's program-wide values.
struct RecordingState {
    AudioFormatRec AudioFormat = AudioFormatRec::defaultFormat();
    // The capture object in use; null while no driver is connected.
    VidCap *CaptureDevice = nullptr;
};
