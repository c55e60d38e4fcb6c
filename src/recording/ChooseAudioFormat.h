#pragma once

#include "recording/AudioFormatChoice.h"
#include "recording/RecordingState.h"

class QWidget;

using FormatCheck = std::function<bool(const WaveFormat &)>;

// Lets the user pick the recording's sound format. On a choice the format and its names go
// into state.AudioFormat, the format file and a connected CaptureDevice, and true is returned;
// on cancel the state holds what the format file gave and the file is unchanged. With
// `hardwareOnly`, only what `inputRecords` accepts is offered.
bool ChooseAudioFormat(bool hardwareOnly, QWidget *owner, RecordingState &state,
                       AudioFormatChooser &chooser, const FormatCheck &inputRecords);
