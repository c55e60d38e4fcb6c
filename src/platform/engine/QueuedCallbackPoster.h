#pragma once

#include "platform/engine/MidiEngine.h"

#include <QObject>

// Carries the engine's callback values to the thread that created the poster (the GUI
// thread): each value is stored in a queued call and the program's callback runs there, in
// the order the engine played. Nothing of the program runs on the engine's thread.
class QueuedCallbackPoster : public EngineCallbackSink {
public:
    explicit QueuedCallbackPoster(MidiEngineCallbackProc callback) : m_callback(callback) {}

    void post(std::int32_t value) override;

private:
    MidiEngineCallbackProc m_callback;
    QObject m_receiver; // lives in the creating thread; pending calls die with it
};
