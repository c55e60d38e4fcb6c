#pragma once

#include "platform/sound/AudioStream.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// The synthesizer's audio stream, opened and let go on threads of their own, so that a sound
// server that does not answer holds up neither the output nor the program: an open that has
// not answered within the open limit, whatever its driver, is given up on and fails, and a
// stream let go ends when it can. A driver whose open was given up on is not asked again until
// that open returns, so a server that never answers holds one thread, not one a try. Its
// blocks reach the output through a road that release() shuts at once.
class StreamSlot {
public:
    enum class State { Empty, Opening, Open, Failed };

    // The program's own stream gives up as late (PulseAudioStream::AnswerTimeout).
    static constexpr std::chrono::milliseconds OpenLimit{3000};

    explicit StreamSlot(AudioStreamOpener opener, std::chrono::milliseconds openLimit = OpenLimit);
    ~StreamSlot();
    StreamSlot(const StreamSlot &) = delete;
    StreamSlot &operator=(const StreamSlot &) = delete;

    // Lets go of any stream, then starts opening one; its blocks go to `render`.
    void open(const AudioStreamFormat &format, AudioStream::Render render);
    // Empty before the first open and after release(); Opening until the open returns or is
    // given up on; Open while the stream plays; Failed when the open failed or was given up
    // on, or the stream can play no more.
    State state();
    // From its return on, no block of the stream reaches the output.
    void release();

private:
    struct Road;
    struct Opening;

    // True while an open of `driver` given up on has not returned.
    bool stillOpening(const std::string &driver);

    AudioStreamOpener m_opener;
    std::chrono::milliseconds m_openLimit;
    std::vector<std::shared_ptr<Opening>> m_givenUp; // opens given up on, until they return
    std::shared_ptr<Road> m_road;
    std::shared_ptr<Opening> m_opening;
    std::shared_ptr<AudioStream> m_stream;
    bool m_openFailed = false;
};
