#pragma once

#include "platform/queue/VirtualClock.h"
#include "platform/sound/AudioStream.h"

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Audio streams on a virtual clock that ask for a period of frames every period, as a sound
// server does, with faults where the test puts them: opens that fail or block, a first write
// that blocks (a stream that starts slowly), one stall mid-play, a stream that stops asking for
// good (its server went away), a sink slower or faster than the clock. They keep what they were
// given, each frame with the clock time its block was asked for.
class ScriptedAudioStreams {
public:
    struct Script {
        int rate = 44100;
        int periodSize = 256;
        ClockMicros firstWriteStallUs = 0; // each stream's first write blocks this long
        ClockMicros stallAt = NoDeadline;  // the first block asked at or after this clock time
        ClockMicros stallUs = 0;           // ... is followed by a stall this long
        double speed =
            1.0; // how fast the stream asks for frames against the clock: 0.99 is a sink 1% slower
        // What each stream says its server holds before a frame is heard; -1: it cannot tell,
        // and a frame is heard two periods after it was asked for.
        ClockMicros latencyUs = -1;
        int failedOpens = 0;                   // the first opens fail
        ClockMicros openBlocksUs = 0;          // each open blocks this long before it returns
        ClockMicros stopAskingAt = NoDeadline; // the first stream asks for nothing from then on
    };

    // Made on the thread that moves the clock (the test's, standing for the window's).
    ScriptedAudioStreams(VirtualClock &clock, Script script)
        : m_clock(clock), m_script(script), m_clockThread(std::this_thread::get_id())
    {
    }
    // Opens still blocked give up, and every stream ends, before the clock they sleep on goes.
    ~ScriptedAudioStreams()
    {
        std::unique_lock lock(m_mutex);
        m_closing = true;
        for (std::condition_variable *blocked : m_blockedOpens)
            m_clock.wake(*blocked);
        m_ended.wait(lock, [this] { return m_openCalls == 0 && m_live == 0; });
    }

    AudioStreamOpener opener()
    {
        return [this](const AudioStreamFormat &, AudioStream::Render render) {
            return open(std::move(render));
        };
    }

    // The opens asked for on the thread that moves the clock: such an open cannot wait for the
    // clock, so it fails at once instead of blocking as scripted.
    int opensOnClockThread() const
    {
        std::lock_guard lock(m_mutex);
        return m_opensOnClockThread;
    }

    // Every frame heard (left channel), and the clock time of each block.
    struct Block {
        ClockMicros askedAt = 0;
        std::int64_t firstFrame = 0; // in `heard`
    };
    std::vector<float> heard() const
    {
        std::lock_guard lock(m_mutex);
        return m_heard;
    }
    std::vector<Block> blocks() const
    {
        std::lock_guard lock(m_mutex);
        return m_blocks;
    }
    // The sounds heard: runs of frames above `noise`, parted by at least `partingMs` below it,
    // each from its first frame to its last above it.
    struct Sound {
        std::int64_t first = 0;
        std::int64_t last = 0;
    };
    std::vector<Sound> sounds(float noise = 1e-3f, int partingMs = 100) const
    {
        const std::vector<float> frames = heard();
        const std::int64_t parting = std::int64_t(partingMs) * m_script.rate / 1000;
        std::vector<Sound> found;
        for (std::int64_t i = 0; i < std::int64_t(frames.size()); ++i) {
            if (std::fabs(frames[std::size_t(i)]) <= noise)
                continue;
            if (found.empty() || i - found.back().last > parting)
                found.push_back({i, i});
            found.back().last = i;
        }
        return found;
    }
    double msOfFrames(std::int64_t frames) const { return double(frames) * 1000.0 / m_script.rate; }
    int streamsOpened() const
    {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }
    // The clock time at which frame `frame` of heard() was asked for.
    ClockMicros askedAtFrame(std::int64_t frame) const
    {
        std::lock_guard lock(m_mutex);
        ClockMicros at = 0;
        for (const Block &b : m_blocks) {
            if (b.firstFrame > frame)
                break;
            at = b.askedAt +
                 ClockMicros(double(frame - b.firstFrame) * 1e6 / (m_script.rate * m_script.speed));
        }
        return at;
    }
    // The clock time at which frame `frame` of heard() reached the ear.
    ClockMicros heardAtFrame(std::int64_t frame) const
    {
        return askedAtFrame(frame) + heardAfter();
    }
    ClockMicros heardAfter() const
    {
        return m_script.latencyUs >= 0
                   ? m_script.latencyUs
                   : 2 * ClockMicros(m_script.periodSize) * 1000000 / m_script.rate;
    }

private:
    class Stream : public AudioStream {
    public:
        Stream(ScriptedAudioStreams &owner, Render render, bool first)
            : m_owner(owner), m_render(std::move(render)), m_first(first)
        {
            m_owner.m_clock.attach(m_wake);
            m_thread = std::thread([this] { run(); });
        }
        ~Stream() override
        {
            {
                std::lock_guard lock(m_mutex);
                m_quit = true;
                m_owner.m_clock.wake(m_wake);
            }
            m_thread.join();
            m_owner.streamEnded();
        }

    private:
        void run()
        {
            const Script &script = m_owner.m_script;
            std::vector<float> left(std::size_t(script.periodSize)),
                right(std::size_t(script.periodSize));
            const ClockMicros start = m_owner.m_clock.now();
            ClockMicros stalled = 0;
            std::int64_t blocks = 0;
            ClockMicros next = start;
            std::unique_lock lock(m_mutex);
            while (!m_quit) {
                if (m_owner.m_clock.now() < next) {
                    m_owner.m_clock.sleepUntil(lock, m_wake, next);
                    continue;
                }
                lock.unlock();
                const ClockMicros askedAt = m_owner.m_clock.now();
                m_render(script.periodSize, left.data(), right.data(), script.latencyUs);
                const bool stallNow = m_owner.keep(askedAt, left);
                lock.lock();
                ++blocks;
                if (blocks == 1)
                    stalled += script.firstWriteStallUs;
                if (stallNow)
                    stalled += script.stallUs;
                next = start + stalled +
                       ClockMicros(double(blocks) * script.periodSize * 1e6 /
                                   (script.rate * script.speed));
                if (m_first && next >= script.stopAskingAt)
                    next = NoDeadline;
            }
            m_owner.m_clock.detach(m_wake);
        }

        ScriptedAudioStreams &m_owner;
        Render m_render;
        const bool m_first;
        std::mutex m_mutex;
        std::condition_variable m_wake;
        bool m_quit = false;
        std::thread m_thread;
    };

    std::unique_ptr<AudioStream> open(AudioStream::Render render)
    {
        std::unique_lock lock(m_mutex);
        ++m_openCalls;
        const int number = m_opened++;
        if (std::this_thread::get_id() == m_clockThread) {
            ++m_opensOnClockThread;
            --m_openCalls;
            return nullptr;
        }
        if (m_script.openBlocksUs > 0 && !m_closing) {
            std::condition_variable blocked;
            m_clock.attach(blocked);
            m_blockedOpens.push_back(&blocked);
            const ClockMicros until = m_clock.now() + m_script.openBlocksUs;
            while (!m_closing && m_clock.now() < until)
                m_clock.sleepUntil(lock, blocked, until);
            std::erase(m_blockedOpens, &blocked);
            m_clock.detach(blocked);
        }
        std::unique_ptr<AudioStream> stream;
        if (number >= m_script.failedOpens && !m_closing) {
            ++m_live;
            stream =
                std::make_unique<Stream>(*this, std::move(render), number == m_script.failedOpens);
        }
        --m_openCalls;
        m_ended.notify_all();
        return stream;
    }

    void streamEnded()
    {
        std::lock_guard lock(m_mutex);
        --m_live;
        m_ended.notify_all();
    }

    // Keeps a block; true when the scripted mid-play stall follows it.
    bool keep(ClockMicros askedAt, const std::vector<float> &left)
    {
        std::lock_guard lock(m_mutex);
        m_blocks.push_back({askedAt, std::int64_t(m_heard.size())});
        m_heard.insert(m_heard.end(), left.begin(), left.end());
        if (m_stalled || askedAt < m_script.stallAt)
            return false;
        m_stalled = true;
        return true;
    }

    VirtualClock &m_clock;
    Script m_script;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    std::vector<float> m_heard;
    std::vector<Block> m_blocks;
    std::vector<std::condition_variable *> m_blockedOpens;
    const std::thread::id m_clockThread;
    int m_opened = 0;
    int m_opensOnClockThread = 0;
    int m_openCalls = 0;
    int m_live = 0;
    bool m_closing = false;
    bool m_stalled = false;
};
