#include "mixer/MasterFadeOut.h"

#include <algorithm>
#include <cmath>

MasterFadeOut::MasterFadeOut(FadeOutHost &host, StepTimer &timer, MonotonicMs now)
    : m_host(host), m_timer(timer), m_now(std::move(now))
{
}

void MasterFadeOut::start(qint64 ms, int fadeOutSeconds)
{
    if (m_fading)
        return;
    m_master = m_host.masterVolume();
    m_scanAtStart = m_host.scanMode();
    m_seconds = int(std::min<qint64>(ms / 1000, fadeOutSeconds));
    if (m_seconds <= 0) {
        finish(false);
        return;
    }
    m_fading = true;
    m_startMs = m_now();
    m_lowered = 0;
    m_timer.start(StepMs, [this] { step(); });
}

void MasterFadeOut::step()
{
    const double elapsed = double(m_now() - m_startMs) / 1000.0;
    if (elapsed >= m_seconds) {
        finish(false);
        return;
    }
    // Rounded half to even, as the master volume has always been lowered.
    const int lowered = int(std::nearbyint(m_master * elapsed / m_seconds));
    if (lowered != m_lowered) {
        m_lowered = lowered;
        m_host.setMasterVolume(m_master - lowered);
    }
    const bool scanSwitchedOff = m_scanAtStart && !m_host.scanMode();
    if (scanSwitchedOff || m_host.paused() || m_host.interruptAll())
        finish(true);
}

void MasterFadeOut::finish(bool aborted)
{
    m_timer.stop();
    m_fading = false;
    if (aborted) {
        m_host.setMasterVolume(m_master);
        return;
    }
    int master = m_master;
    if (m_host.savedMasterLevel() >= 0)
        master = m_host.savedMasterLevel();
    m_host.stopSong();
    // Half first, so the master's change handler runs and saves the level even when it was
    // already at `master`.
    m_host.setMasterVolume(master / 2);
    m_host.setMasterVolume(master);
}
