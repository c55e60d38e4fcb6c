/*
 * Loading the mixer logs the call and registers frmIndic in the registry.
 */
#include "support/fakes/FakeMixer.h"

#include "core/neighbours/Neighbours.h"

FakeMixer::~FakeMixer() = default;

void FakeMixer::loadMixer()
{
    m_log.add("loadMixer");
    neighbours().windows.frmIndic = &frmIndic;
}
