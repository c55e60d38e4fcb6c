#pragma once

#include "platform/capture/AudioRecordSource.h"
#include "platform/capture/CaptureBackend.h"

#include <memory>

class Clock;
class VidCap;

// The sound of a capture: the desktop's sound input when there is one, else the built-in
// synthesizer's own output when it is the open device; null when neither.
std::unique_ptr<AudioRecordSource> CaptureSoundSource(const CaptureSetup &setup,
                                                      bool hasSoundInput);

// The capture service of the program: the cameras, or the test pattern when the environment
// variable ZELVIO_CAPTURE is "testpattern". Frames are timed by `clock`.
std::unique_ptr<CaptureBackend> MakeCaptureBackend(Clock &clock);

// A capture object on that service whose default file is the service folder's CAPTURE.AVI.
std::unique_ptr<VidCap> MakeVidCap();
