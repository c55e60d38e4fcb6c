/*
 * Converts wave formats to Qt audio formats and asks Qt Multimedia about the default sound input.
 */
#include "platform/capture/WaveFormatAudio.h"

#include <QAudioDevice>
#include <QMediaDevices>

QAudioFormat toQAudioFormat(const WaveFormat &format)
{
    QAudioFormat q;
    q.setSampleRate(int(format.samplesPerSec));
    q.setChannelCount(format.channels);
    // Only 8 bits maps to UInt8; every other bit count becomes Int16.
    q.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return q;
}

bool HasSoundInput()
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

bool DefaultInputRecords(const WaveFormat &format)
{
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    return !input.isNull() && input.isFormatSupported(toQAudioFormat(format));
}
