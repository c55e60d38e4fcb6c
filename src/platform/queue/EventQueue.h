#pragma once

#include "platform/RemappedArray.h"
#include "platform/queue/ChannelMasters.h"
#include "platform/queue/OutputRecords.h"

#include <cstddef>
#include <vector>

// The song's timed events in song-time order (equal times in the order they were queued),
// with a cursor at the next event to play. Kept whole across stops and restarts.
class EventQueue {
public:
    void clear();
    void reserve(std::size_t count);
    std::size_t size() const { return m_events.size(); }

    enum class Place { Behind, Next, Later };
    // Inserts after every event of the same time. Behind: it landed behind the cursor (its
    // time has passed, so it is due at once); Next: it is now the next event to play.
    Place insert(const OutputEvent &event);

    // Puts the cursor at the first event at or after `songMs`.
    void seek(std::int32_t songMs);
    // Puts the cursor back to the first event after `songUs`, when it stands beyond it.
    void rewindAfter(std::int64_t songUs);
    bool atEnd() const { return m_next >= m_events.size(); }
    const OutputEvent &next() const { return m_events[m_next]; }
    void advance() { ++m_next; }

    // The channel state the events before the cursor leave behind: per channel the last bank
    // selects, program, controllers and pitch bend, in the order they last occurred.
    std::vector<ShortMessage> chase() const;

private:
    // Grows while the scheduler waits on the engine's lock: without a copy.
    RemappedArray<OutputEvent> m_events;
    std::size_t m_next = 0;
};
