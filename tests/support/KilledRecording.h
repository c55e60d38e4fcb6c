#pragma once

#include "platform/media/AudioFileEncoder.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QThread>

// Writes what a sound recording killed with the program leaves in its work file: the WAV
// encoder's file of `ms` of 22,050 Hz 16-bit stereo, its pipeline dropped before the end of
// the stream, so its header still claims the 2 GB written at the start. False when the
// encoder could not be opened.
inline bool writeKilledRecording(const QString &path, int ms)
{
    AudioFileEncoder encoder;
    AudioFileEncoder::Settings settings;
    settings.path = path;
    if (!encoder.open(settings))
        return false;
    const int frames = 22050 * ms / 1000;
    const QByteArray pcm(frames * 4, '\x11');
    encoder.add(pcm.constData(), frames);
    // The encoder writes on its own thread: wait until the file stops growing (what its sink
    // still buffers reaches the file as the pipeline is dropped).
    QElapsedTimer waited, still;
    waited.start();
    still.start();
    for (qint64 size = 0; waited.elapsed() < 5000 && (size <= 44 || still.elapsed() < 300);) {
        QThread::msleep(10);
        const qint64 now = QFileInfo(path).size();
        if (now != size)
            still.restart();
        size = now;
    }
    encoder.stop();
    return true;
}
