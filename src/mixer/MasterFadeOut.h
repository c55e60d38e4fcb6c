#pragma once

#include "core/neighbours/ChannelMixerServices.h"
#include "platform/queue/Clock.h"
#include "playback/timers/TimerHost.h"

#include <QtGlobal>

#include <memory>

// What a fade-out moves and watches: the mixer's master level and the player.
class FadeOutHost {
public:
    virtual ~FadeOutHost() = default;
    virtual int masterVolume() const = 0;
    // Moves the master level; its slider follows and the channel volumes are sent.
    virtual void setMasterVolume(int value) = 0;
    // The fade begins or ends; others ask the mixer whether one runs.
    virtual void setFadingOut(bool fading) = 0;
    virtual bool scanMode() const = 0;
    virtual bool paused() const = 0;
    virtual bool interruptAll() const = 0;
    // The master level saved before the song changed it, -1 when none.
    virtual int savedMasterLevel() const = 0;
    virtual void stopSong() = 0;
};

// Ends a song softly: lowers the master volume to 0 over the time left (at most FadeOutTime
// seconds), then stops the song and puts the master volume back. Runs in timer steps about
// 20 ms apart on the player's timers, timed by the clock it is given: the program gives it the
// clock of what is heard, which stands while the sound is held, so the fade is heard whole.
// The window stays live and midnight means nothing.
// Scan mode switched off, a pause, InterruptAll or cancel() during the fade ends it early with
// the master volume restored and the song left as it is.
class MasterFadeOut {
public:
    static constexpr int StepMs = 20;
    MasterFadeOut(FadeOutHost &host, TimerHost &timers, const Clock &clock);

    // FadeOut(ms): `ms` is the time left in the song; the fade takes at most
    // `fadeOutSeconds`. Returns at once; ignored while a fade runs. `done` runs once the
    // fade has ended, after the song was stopped and the master volume put back.
    void start(qint64 ms, int fadeOutSeconds, FadeOutDone done = {});

    bool FadingOut() const { return m_fading; }
    // Ends a running fade at once, as Cancelled: another song is loading or the song stopped.
    void cancel();

private:
    qint64 nowMs() const;
    void step();
    void finish(FadeOutEnd end);
    void restoreMaster();

    FadeOutHost &m_host;
    std::unique_ptr<HostTimer> m_timer;
    const Clock &m_clock;
    bool m_fading = false;
    int m_master = 0; // the master volume when the fade began
    bool m_scanAtStart = false;
    int m_seconds = 0; // length of the fade
    qint64 m_startMs = 0;
    int m_lowered = 0; // how far the master is lowered now
    FadeOutDone m_done;
};
