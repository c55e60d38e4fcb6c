/*
 * Stands in for the database tools' windows. Each of the seven Show calls only writes its window's
 * name into the shared call log, so a test can check which windows a command opened and in what
 * order.
 */
#pragma once

#include "support/PlaceholderNeighbours.h"
#include "support/fakes/CallLog.h"

// The database tools' windows: each one shown in the log.
class FakeDbTools : public PlaceholderDbTools {
public:
    explicit FakeDbTools(CallLog &log) : m_log(log) {}
    void frmAutName_Show() override { m_log.add("frmAutName"); }
    void frmUtilities_Show() override { m_log.add("frmUtilities"); }
    void frmMidiUtil_Show() override { m_log.add("frmMidiUtil"); }
    void frmSelect_Show() override { m_log.add("frmSelect"); }
    void frmImport_Show() override { m_log.add("frmImport"); }
    void frmQueryes_Show() override { m_log.add("frmQueryes"); }
    void frmReport_Show() override { m_log.add("frmReport"); }

private:
    CallLog &m_log;
};
