#pragma once

#include "platform/queue/Clock.h"
#include "platform/sound/AudioStream.h"

#include <memory>

// Tells the output's clock of each stream open handed to a thread of its own, from the moment
// it is handed over until it returns, so that a virtual clock never moves on while an open it
// started has not answered.
class OpenHandOver {
public:
    explicit OpenHandOver(Clock &clock);

    // `opener`, telling the clock when each open begins and returns.
    AudioStreamOpener wrap(AudioStreamOpener opener) const;
    // Before an open is handed over.
    void announce();
    // The open just handed over never ran (no thread could take it): nothing waits for it.
    void withdraw();

private:
    struct Pending;

    Clock &m_clock;
    std::shared_ptr<Pending> m_pending; // shared with the opens, which may outlive the output
};
