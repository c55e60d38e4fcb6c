#pragma once

#include "platform/queue/ChannelMasters.h"
#include "platform/queue/Clock.h"
#include "platform/queue/EngineOutput.h"
#include "platform/queue/EventQueue.h"
#include "platform/queue/MidiEngine.h"
#include "platform/queue/SeqLockedValue.h"
#include "platform/queue/SongTimeline.h"
#include "platform/queue/SoundClock.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The engine: a queue of timed events played on one device by a scheduler thread that sleeps
// on the clock until the next event is due. Song time runs on the sound clock, the time of what
// the device makes heard, which it holds while its sound cannot be heard (a stream that starts or
// stalls). Events go to the device ahead of their time by as much as it needs to have them heard
// on time; their callback values go to the program as they are heard. Every public call may come
// from any thread; all state is guarded by one lock, and outputs are only used under it. The
// callback values are posted outside that lock, so the sink's hand-over to the GUI thread never
// holds up the output or the program's calls.
class TimedMidiEngine : public MidiEngine {
public:
    // The scheduler's real-time priority (SCHED_FIFO). The built-in synthesizer's audio thread
    // runs below it, or without real-time priority while the scheduler has none, so the
    // scheduler is never preempted by the output it feeds.
    static constexpr int SchedulerPriority = 21;
    // Starts the scheduler thread; false when the system refuses one.
    using ThreadStarter = std::function<bool(std::thread &thread, std::function<void()> body)>;

    TimedMidiEngine(Clock &clock, OutputDevices &devices, ThreadStarter starter = {});
    ~TimedMidiEngine() override;

    std::int32_t init(bool firstTime, const Settings &settings,
                      std::unique_ptr<EngineCallbackSink> sink) override;
    std::int32_t finalize() override;
    std::int32_t open(std::int32_t device) override;
    std::int32_t close() override;
    std::int32_t stop() override;
    std::int32_t pause() override;
    std::int32_t status() override;
    std::int32_t reset(std::int32_t songMessageCount) override;
    std::int32_t queue(const OutputEvent &event) override;
    std::int32_t start(std::int32_t startMs, bool paused, std::int32_t transposition,
                       std::int32_t tempoPercent) override;
    std::int32_t send(const OutputEvent &event) override;
    std::int32_t sysex(const SysExBuffer &buffer) override;
    std::int32_t position() override;
    std::int32_t tempo(std::int32_t percent) override;
    std::int32_t transpose(std::int32_t semitones) override;
    std::int32_t muted(const std::uint8_t mask[16]) override;
    std::int32_t locked(const std::uint8_t mask[16]) override;
    std::int32_t solo(std::int32_t channel) override;
    std::int32_t controllers(std::int32_t number, std::int32_t master, std::int32_t mode) override;
    std::int32_t hold(std::int32_t ms) override;
    void setVocalistChannel(std::int32_t channel) override;
    bool silent() override;
    bool setAudioTap(SynthAudioTap *tap) override;
    std::int32_t deviceCount() override;
    bool deviceCaps(std::int32_t device, OutputDeviceCaps &caps) override;
    ClockMicros soundDelay() override;

    // The open device's output (nullptr when closed). For tests.
    EngineOutput *output();
    // True when the scheduler thread got real-time priority.
    bool realTimeActive();

private:
    using Lock = std::unique_lock<std::mutex>;
    using Bytes = std::vector<std::uint8_t>;

    void run();
    // `now` is the engine's clock; song events fall due on the sound clock.
    void playDue(ClockMicros now);
    // Sends the event; its callback values go to the program when it is heard, or at once for
    // an event already late.
    void playEvent(const OutputEvent &event, ClockMicros due, bool late);
    // Collects the callback values of what is heard by clock time `now`.
    void collectHeard(ClockMicros now);
    // The latest due time heard at clock time `now`.
    ClockMicros heardBy(ClockMicros now) const;
    ClockMicros lead() const;
    void soundChanged();
    void postCollected(Lock &lock);
    void beginRun();
    void sendBytes(const Bytes &bytes, ClockMicros due);
    void sendAtOnce(const Bytes &bytes);
    void sendOrHold(Bytes bytes);
    void sendAll(const std::vector<ShortMessage> &messages);
    void endPlaying();
    void closeOutput();
    // The sound time the next queued event is due at (NoDeadline: none), and the clock time
    // the scheduler wakes at.
    ClockMicros nextDue(ClockMicros now) const;
    ClockMicros wakeAt(ClockMicros now) const;
    // Tells the output and the scheduler that the plan changed.
    void changed();
    void applyPriority();
    void publishPosition();
    bool isPlaying() const { return m_status == Playing || m_status == Paused; }

    Clock &m_clock;
    SoundClock m_sound{m_clock};
    OutputDevices &m_devices;
    ThreadStarter m_starter;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_running = false;
    bool m_quit = false;
    bool m_realTimeActive = false;

    Settings m_settings;
    // Replaced under both locks; the scheduler posts to it holding m_sinkMutex only.
    std::unique_ptr<EngineCallbackSink> m_sink;
    std::mutex m_sinkMutex;
    std::uint64_t m_run = 0; // counts the runs: one start to its stop
    // Callback values of events sent, by due time, until they are heard.
    struct Unheard {
        ClockMicros due;
        std::int32_t value;
    };
    std::deque<Unheard> m_unheard;
    std::vector<std::int32_t> m_toPost;  // collected under the lock, posted after it
    std::vector<std::int32_t> m_posting; // the scheduler's own, while it posts
    std::unique_ptr<EngineOutput> m_output;
    std::int32_t m_status = Closed;
    std::int32_t m_lastHandle = 0;

    EventQueue m_queue;
    std::vector<OutputEvent> m_late; // queued behind the play position: due at once
    SongTimeline m_timeline;
    std::int64_t m_pausedSongUs = 0;
    ChannelMasters m_masters;
    // What position() needs, published under the lock at every change and read without it, so
    // the player's frequent reads never wait for the scheduler nor make it wait.
    struct PositionState {
        std::int32_t status = Closed;
        std::int64_t pausedSongUs = 0;
        SongTimeline timeline;
    };
    SeqLockedValue<PositionState> m_position;

    ClockMicros m_holdUntil = 0; // the engine's clock
    std::vector<Bytes> m_held;   // sent during a hold, out when it ends
};
