#pragma once

#include "platform/capture/WaveFormat.h"

#include <QByteArray>

#include <functional>

// A sound source for a recording: between start() and stop() it hands PCM blocks in its
// format to the block callback, with the number of samples (frames) in each.
class AudioRecordSource {
public:
    using BlockCallback = std::function<void(const QByteArray &pcm, int frames)>;
    virtual ~AudioRecordSource() = default;

    virtual bool start(const WaveFormat &format, BlockCallback onBlock) = 0;
    virtual void stop() = 0;
    // Sources without a thread of their own deliver what they hold here; the recorder calls
    // it on its own pace.
    virtual void pull() {}
    // Sources with a thread of their own hand on what their input holds; called on the
    // thread that started the source, just before the capture ends.
    virtual void drain() {}
};
