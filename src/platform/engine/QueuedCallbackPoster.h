#pragma once

#include "platform/queue/MidiEngine.h"

#include <QObject>

#include <atomic>
#include <functional>

// Carries the engine's callback values to the thread that created the poster (the GUI
// thread): each value is stored in a queued call and the program's callback runs there, in
// the order the engine played. Nothing of the program runs on the engine's thread. A value
// whose run ended before the call runs is dropped there, so a stopped song's tags never
// reach the song played after it. The notice that the sound went or came back goes the same
// way, to `soundChanged`.
class QueuedCallbackPoster : public EngineCallbackSink {
public:
    explicit QueuedCallbackPoster(MidiEngineCallbackProc callback,
                                  std::function<void()> soundChanged = {})
        : m_callback(callback), m_soundChanged(std::move(soundChanged))
    {
    }

    void post(std::int32_t value, std::uint64_t run) override;
    void beginRun(std::uint64_t run) override { m_run.store(run); }
    void soundChanged() override;

private:
    MidiEngineCallbackProc m_callback;
    std::function<void()> m_soundChanged;
    std::atomic<std::uint64_t> m_run{0};
    QObject m_receiver; // lives in the creating thread; pending calls die with it
};
