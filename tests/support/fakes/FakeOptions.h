#pragma once

#include "support/PlaceholderNeighbours.h"
#include "support/fakes/CallLog.h"

// The options windows and their save: each call in the log.
class FakeOptions : public PlaceholderOptions {
public:
    explicit FakeOptions(CallLog &log) : m_log(log) {}
    void SaveOptions() override { m_log.add("SaveOptions"); }
    void frmOptions_Show() override { m_log.add("frmOptions"); }
    void frmAbout_Show() override { m_log.add("frmAbout"); }
    void cmdRegister_Click() override { m_log.add("cmdRegister_Click"); }

private:
    CallLog &m_log;
};
