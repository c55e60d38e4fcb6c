#pragma once

#include "platform/sound/AudioStream.h"

#include <memory>

// The synthesizer's audio stream, opened and let go on threads of their own, so that a sound
// server that does not answer holds up neither the output nor the program: an open under way
// is given up on, and a stream let go ends when it can. Its blocks reach the output through a
// road that release() shuts at once.
class StreamSlot {
public:
    enum class State { Empty, Opening, Open, Failed };

    explicit StreamSlot(AudioStreamOpener opener);
    ~StreamSlot();
    StreamSlot(const StreamSlot &) = delete;
    StreamSlot &operator=(const StreamSlot &) = delete;

    // Lets go of any stream, then starts opening one; its blocks go to `render`.
    void open(const AudioStreamFormat &format, AudioStream::Render render);
    // Empty before the first open and after release(); Opening until the open returns; Open
    // while the stream plays; Failed when the open failed or the stream can play no more.
    State state();
    // From its return on, no block of the stream reaches the output.
    void release();

private:
    struct Road;
    struct Opening;

    AudioStreamOpener m_opener;
    std::shared_ptr<Road> m_road;
    std::shared_ptr<Opening> m_opening;
    std::shared_ptr<AudioStream> m_stream;
    bool m_openFailed = false;
};
