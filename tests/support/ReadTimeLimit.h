#pragma once

#include "platform/guarded/ReadTimeLimit.h"

// The guarded read time limit set to `ms` for the object's life, then put back as it was.
class ReadTimeLimit {
public:
    explicit ReadTimeLimit(int ms) : m_before(guardedReadTimeLimit())
    {
        setGuardedReadTimeLimit(ms);
    }
    ~ReadTimeLimit() { setGuardedReadTimeLimit(m_before); }
    ReadTimeLimit(const ReadTimeLimit &) = delete;
    ReadTimeLimit &operator=(const ReadTimeLimit &) = delete;

private:
    int m_before;
};
