#pragma once

#include "platform/capture/WaveFormat.h"

#include <QString>

class QWidget;

#include <functional>
#include <vector>

// One line of the sound format chooser.
struct AudioFormatChoice {
    QString name; // "44100 Hz; 16 bit; Stereo"
    WaveFormat format;
};

// The PCM formats offered: each rate from 8000 to 48000 Hz, 8 before 16 bit, mono before
// stereo. With `recordable`, only those it accepts.
std::vector<AudioFormatChoice>
PcmFormatChoices(const std::function<bool(const WaveFormat &)> &recordable = {});

// "22050 Hz; 16 bit; Stereo".
QString PcmFormatName(const WaveFormat &format);
// The name earlier versions gave and stored in format files: "22,050 kHz; 16 bit; Stereo".
QString FormerPcmFormatName(const WaveFormat &format);

// Asks the user for one of `choices`; `selected` is preselected (-1 none).
class AudioFormatChooser {
public:
    virtual ~AudioFormatChooser() = default;
    // The chosen index, or -1 when cancelled.
    virtual int choose(const std::vector<AudioFormatChoice> &choices, int selected,
                       QWidget *owner) = 0;
};
