#pragma once

#include "support/PlaceholderNeighbours.h"
#include "support/fakes/CallLog.h"

// The recorder as the core reaches it: each call in the log; a synchronised start never
// begins.
class FakeRecorder : public PlaceholderRecorder {
public:
    explicit FakeRecorder(CallLog &log) : m_log(log) {}
    void chkPreview_Click() override { m_log.add("chkPreview_Click"); }
    bool SyncRecordStart() override
    {
        m_log.add("SyncRecordStart");
        return false;
    }
    void ShowRecordSettings() override { m_log.add("ShowRecordSettings"); }

private:
    CallLog &m_log;
};
