#pragma once

#include "platform/capture/AudioRecordSource.h"

#include <QObject>

#include <memory>

class QAudioSource;
class QIODevice;

// The desktop's default sound input (PulseAudio's default source) in the chosen format,
// through Qt Multimedia. Blocks arrive on the thread that started it, as the input fills.
class MicrophoneSource : public AudioRecordSource {
public:
    // `bufferBytes` 0 leaves the buffer size to Qt.
    explicit MicrophoneSource(int bufferBytes = 0);
    ~MicrophoneSource() override;

    bool start(const WaveFormat &format, BlockCallback onBlock) override;
    void stop() override;
    void drain() override { readAvailable(); }

private:
    void readAvailable();

    int m_bufferBytes;
    int m_blockAlign = 4;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_device = nullptr; // owned by m_source
    BlockCallback m_onBlock;
    QByteArray m_partial; // bytes of an incomplete sample frame
};
