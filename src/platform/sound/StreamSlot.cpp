#include "platform/sound/StreamSlot.h"

#include "platform/guarded/BlockingCallPool.h"

#include <algorithm>
#include <mutex>

// The way from the stream's thread to the output. A block under way when it shuts is
// finished before shut() returns; later blocks are silence.
struct StreamSlot::Road {
    std::mutex mutex;
    AudioStream::Render render;

    void call(int frames, float *left, float *right, ClockMicros latency)
    {
        const std::lock_guard lock(mutex);
        if (render) {
            render(frames, left, right, latency);
            return;
        }
        std::fill(left, left + frames, 0.0f);
        std::fill(right, right + frames, 0.0f);
    }
    void shut()
    {
        const std::lock_guard lock(mutex);
        render = nullptr;
    }
};

// An open on a pool thread: its stream, once it returns, unless the slot gave up on it.
struct StreamSlot::Opening {
    std::string driver;
    std::chrono::steady_clock::time_point since;
    std::mutex mutex;
    bool done = false;
    bool givenUp = false;
    std::unique_ptr<AudioStream> stream;
};

namespace {
// Ends the stream on a thread of its own: a stream whose server stopped answering can take
// as long to close as to open.
void letGo(std::shared_ptr<AudioStream> stream)
{
    if (!stream)
        return;
    if (!BlockingCallPool::instance().start([stream]() mutable { stream.reset(); }).valid())
        stream.reset(); // no thread to spare: here
}
} // namespace

StreamSlot::StreamSlot(AudioStreamOpener opener, std::chrono::milliseconds openLimit)
    : m_opener(std::move(opener)), m_openLimit(openLimit)
{
}

StreamSlot::~StreamSlot()
{
    release();
}

void StreamSlot::open(const AudioStreamFormat &format, AudioStream::Render render)
{
    release();
    if (stillOpening(format.driver)) {
        // Its server has not answered the open given up on: a new one would only wait beside it.
        m_openFailed = true;
        return;
    }
    m_road = std::make_shared<Road>();
    m_road->render = std::move(render);
    m_opening = std::make_shared<Opening>();
    m_opening->driver = format.driver;
    m_opening->since = std::chrono::steady_clock::now();
    auto road = m_road;
    auto opening = m_opening;
    auto opener = m_opener;
    const bool started =
        BlockingCallPool::instance()
            .start([road, opening, opener, format] {
                std::unique_ptr<AudioStream> stream = opener(
                    format, [road](int frames, float *left, float *right, ClockMicros latency) {
                        road->call(frames, left, right, latency);
                    });
                std::unique_lock lock(opening->mutex);
                opening->done = true;
                if (opening->givenUp) {
                    lock.unlock();
                    stream.reset(); // here, on this thread, however long it takes
                    return;
                }
                opening->stream = std::move(stream);
            })
            .valid();
    if (!started) {
        m_opening.reset();
        m_openFailed = true;
    }
}

StreamSlot::State StreamSlot::state()
{
    if (m_opening) {
        {
            const std::lock_guard lock(m_opening->mutex);
            if (!m_opening->done) {
                if (std::chrono::steady_clock::now() - m_opening->since < m_openLimit)
                    return State::Opening;
                // The server does not answer in time: the open goes on alone.
                m_opening->givenUp = true;
            } else {
                m_stream = std::move(m_opening->stream);
            }
        }
        if (m_opening->givenUp)
            m_givenUp.push_back(std::move(m_opening));
        m_opening.reset();
        m_openFailed = !m_stream;
    }
    if (m_stream)
        return m_stream->failed() ? State::Failed : State::Open;
    return m_openFailed ? State::Failed : State::Empty;
}

void StreamSlot::release()
{
    if (m_road)
        m_road->shut();
    m_road.reset();
    if (m_opening) {
        const std::lock_guard lock(m_opening->mutex);
        if (m_opening->done)
            m_stream = std::move(m_opening->stream);
        else
            m_opening->givenUp = true;
    }
    if (m_opening && m_opening->givenUp)
        m_givenUp.push_back(std::move(m_opening));
    m_opening.reset();
    letGo(std::move(m_stream));
    m_stream.reset();
    m_openFailed = false;
}

bool StreamSlot::stillOpening(const std::string &driver)
{
    m_givenUp.erase(std::remove_if(m_givenUp.begin(), m_givenUp.end(),
                                   [](const std::shared_ptr<Opening> &opening) {
                                       const std::lock_guard lock(opening->mutex);
                                       return opening->done;
                                   }),
                    m_givenUp.end());
    return std::any_of(
        m_givenUp.begin(), m_givenUp.end(),
        [&driver](const std::shared_ptr<Opening> &opening) { return opening->driver == driver; });
}
