#pragma once

#include "core/neighbours/RecorderServices.h"
#include "support/fakes/CallLog.h"

// The recorder as the core reaches it: each call in the log; a synchronised start never
// begins.
class FakeRecorder : public RecorderServices {
public:
    explicit FakeRecorder(CallLog &log) : m_log(log) {}
    bool SyncRecordStart() override
    {
        m_log.add("SyncRecordStart");
        return false;
    }
    void ShowRecordSettings() override { m_log.add("ShowRecordSettings"); }

private:
    CallLog &m_log;
};
