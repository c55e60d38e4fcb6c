#pragma once

#include "platform/capture/WaveFormat.h"

#include <QAudioFormat>

// The Qt audio format of a PCM wave format (8 bit unsigned, 16 bit signed).
QAudioFormat toQAudioFormat(const WaveFormat &format);

// True when the default sound input records `format` directly; false for every format when
// there is no sound input.
bool DefaultInputRecords(const WaveFormat &format);
// True when the desktop has a sound input.
bool HasSoundInput();
