#pragma once

#include "platform/engine/MidiFileApi.h"

// The song reader's time limit set to `ms` for the object's life, then put back as it was.
class ReadTimeLimit {
public:
    explicit ReadTimeLimit(int ms) : m_before(midiFileReadTimeLimit())
    {
        setMidiFileReadTimeLimit(ms);
    }
    ~ReadTimeLimit() { setMidiFileReadTimeLimit(m_before); }
    ReadTimeLimit(const ReadTimeLimit &) = delete;
    ReadTimeLimit &operator=(const ReadTimeLimit &) = delete;

private:
    int m_before;
};
