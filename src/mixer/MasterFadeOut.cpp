#include "mixer/MasterFadeOut.h"

#include <algorithm>
#include <cmath>
#include <utility>

MasterFadeOut::MasterFadeOut(FadeOutHost &host, TimerHost &timers, const Clock &clock)
    : m_host(host), m_timer(timers.createTimer(false, [this] { step(); })), m_clock(clock)
{
}

qint64 MasterFadeOut::nowMs() const
{
    return m_clock.now() / 1000;
}

void MasterFadeOut::start(qint64 ms, int fadeOutSeconds, FadeOutDone done)
{
    if (m_fading)
        return;
    m_done = std::move(done);
    m_master = m_host.masterVolume();
    m_scanAtStart = m_host.scanMode();
    m_seconds = int(std::min<qint64>(ms / 1000, fadeOutSeconds));
    if (m_seconds <= 0) {
        finish(FadeOutEnd::Completed);
        return;
    }
    m_fading = true;
    m_host.setFadingOut(true);
    m_startMs = nowMs();
    m_lowered = 0;
    m_timer->start(StepMs);
}

void MasterFadeOut::step()
{
    const double elapsed = double(nowMs() - m_startMs) / 1000.0;
    if (elapsed >= m_seconds) {
        finish(FadeOutEnd::Completed);
        return;
    }
    // Rounded half to even, as the master volume has always been lowered.
    const int lowered = int(std::nearbyint(m_master * elapsed / m_seconds));
    if (lowered != m_lowered) {
        m_lowered = lowered;
        m_host.setMasterVolume(m_master - lowered);
    }
    const bool scanSwitchedOff = m_scanAtStart && !m_host.scanMode();
    if (m_host.paused())
        finish(FadeOutEnd::Paused);
    else if (scanSwitchedOff || m_host.interruptAll())
        finish(FadeOutEnd::Cancelled);
}

void MasterFadeOut::cancel()
{
    if (m_fading)
        finish(FadeOutEnd::Cancelled);
}

// The fade gives back what it took. A level set since its last step (the level a song had
// saved, put back before the next one loads) stands.
void MasterFadeOut::restoreMaster()
{
    if (m_host.masterVolume() == m_master - m_lowered)
        m_host.setMasterVolume(m_master);
}

void MasterFadeOut::finish(FadeOutEnd end)
{
    m_timer->stop();
    if (std::exchange(m_fading, false))
        m_host.setFadingOut(false);
    if (end != FadeOutEnd::Completed) {
        restoreMaster();
    } else {
        int master = m_master;
        if (m_host.savedMasterLevel() >= 0)
            master = m_host.savedMasterLevel();
        m_host.stopSong();
        // Half first, so the master's change handler runs and saves the level even when it
        // was already at `master`.
        m_host.setMasterVolume(master / 2);
        m_host.setMasterVolume(master);
    }
    // What comes after the fade (the next song) may start another one.
    if (FadeOutDone done = std::exchange(m_done, {}))
        done(end);
}
