/*
 * Records from the default audio input through QAudioSource and reads its device on each
 * readyRead. The caller receives only whole sample frames; a trailing part of a frame waits in
 * m_partial for the next read. Blocks are delivered on the thread whose event loop serves the
 * device.
 */
#include "platform/capture/MicrophoneSource.h"

#include "platform/capture/WaveFormatAudio.h"

#include <QAudioSource>
#include <QMediaDevices>

MicrophoneSource::MicrophoneSource(int bufferBytes) : m_bufferBytes(bufferBytes) {}

MicrophoneSource::~MicrophoneSource()
{
    stop();
}

bool MicrophoneSource::start(const WaveFormat &format, BlockCallback onBlock)
{
    // Starting again first stops the previous input, which delivers its last whole frames.
    stop();
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (!format.isUsablePcm() || input.isNull())
        return false;
    m_source = std::make_unique<QAudioSource>(input, toQAudioFormat(format));
    if (m_bufferBytes > 0)
        m_source->setBufferSize(m_bufferBytes);
    m_blockAlign = format.blockAlign;
    m_onBlock = std::move(onBlock);
    m_partial.clear();
    m_device = m_source->start();
    if (!m_device || m_source->error() != QAudio::NoError) {
        m_source.reset();
        m_device = nullptr;
        return false;
    }
    QObject::connect(m_device, &QIODevice::readyRead, m_device, [this] { readAvailable(); });
    return true;
}

void MicrophoneSource::readAvailable()
{
    if (!m_device)
        return;
    m_partial += m_device->readAll();
    // With blockAlign 4 and 10 bytes gathered, 2 frames (8 bytes) go out and 2 bytes stay in
    // m_partial.
    const int frames = int(m_partial.size() / m_blockAlign);
    if (frames == 0)
        return;
    const QByteArray block = m_partial.left(frames * m_blockAlign);
    m_partial.remove(0, frames * m_blockAlign);
    if (m_onBlock)
        m_onBlock(block, frames);
}

void MicrophoneSource::stop()
{
    if (!m_source)
        return;
    // A final read passes on the whole frames still buffered. Bytes left in m_partial are not
    // delivered and are cleared at the next start.
    readAvailable();
    m_source->stop();
    m_device = nullptr;
    m_source.reset();
}
