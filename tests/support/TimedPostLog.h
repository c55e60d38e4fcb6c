#pragma once

#include "platform/queue/Clock.h"
#include "platform/queue/MidiEngine.h"

#include <memory>
#include <mutex>
#include <vector>

// What an engine hands to the program, with the clock time of each: the callback values, and
// the notices that the sound went or came back. The engine's sink writes here: end the engine
// before the log.
class TimedPostLog {
public:
    struct Post {
        std::int32_t value;
        ClockMicros at;
    };

    // A sink for the engine, writing into this log.
    std::unique_ptr<EngineCallbackSink> sink(const Clock &clock)
    {
        return std::make_unique<Sink>(clock, *this);
    }

    // When `value` was posted; NoDeadline when it was not.
    ClockMicros postedAt(std::int32_t value) const
    {
        std::lock_guard lock(m_mutex);
        for (const Post &p : m_posts)
            if (p.value == value)
                return p.at;
        return NoDeadline;
    }
    std::vector<ClockMicros> soundChanges() const
    {
        std::lock_guard lock(m_mutex);
        return m_soundChanges;
    }

private:
    class Sink : public EngineCallbackSink {
    public:
        Sink(const Clock &clock, TimedPostLog &log) : m_clock(clock), m_log(log) {}
        void post(std::int32_t value, std::uint64_t) override
        {
            std::lock_guard lock(m_log.m_mutex);
            m_log.m_posts.push_back({value, m_clock.now()});
        }
        void beginRun(std::uint64_t) override {}
        void soundChanged() override
        {
            std::lock_guard lock(m_log.m_mutex);
            m_log.m_soundChanges.push_back(m_clock.now());
        }

    private:
        const Clock &m_clock;
        TimedPostLog &m_log;
    };

    mutable std::mutex m_mutex;
    std::vector<Post> m_posts;
    std::vector<ClockMicros> m_soundChanges;
};
