#include "support/fakes/FakeMixer.h"

#include "core/neighbours/Neighbours.h"

FakeMixer::~FakeMixer() = default;

void FakeMixer::frmIndic_Load()
{
    m_log.add("frmIndic_Load");
    neighbours().windows.frmIndic = &frmIndic;
}
