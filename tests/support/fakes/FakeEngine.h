#pragma once

#include "core/EngineControl.h"
#include "support/fakes/CallLog.h"

#include <QString>

// The engine's start and end as the core calls them: each in the log, the start's result as
// the test sets it.
class FakeEngine : public EngineControl {
public:
    explicit FakeEngine(CallLog &log) : m_log(log) {}

    int initResult = 1;

    int mMidiOutInit(int resetFlag, int emulator, int realTime, int callBack,
                     int timerAccuracy) override
    {
        m_log.add(QStringLiteral("mMidiOutInit(%1,%2,%3,%4,%5)")
                      .arg(resetFlag)
                      .arg(emulator)
                      .arg(realTime)
                      .arg(callBack)
                      .arg(timerAccuracy));
        return initResult;
    }
    void mMidiOutFinalize() override { m_log.add("mMidiOutFinalize"); }

private:
    CallLog &m_log;
};
