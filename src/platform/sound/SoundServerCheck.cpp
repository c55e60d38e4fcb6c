/*
 * Probes whether a PulseAudio server answers. ServerConnection owns a context on its own threaded
 * loop. answers() starts it and polls the context state under the loop lock until the context is
 * ready, ends, or the deadline passes. The destructor tears everything down whatever state was
 * reached.
 */
#include "platform/sound/SoundServerCheck.h"

#include <pulse/pulseaudio.h>

#include <thread>

namespace {

constexpr auto LookEvery = std::chrono::milliseconds(5);

// A context on a loop of its own, let go whatever state it reached.
class ServerConnection {
public:
    ServerConnection() : m_loop(pa_threaded_mainloop_new())
    {
        if (m_loop)
            m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Zelvio");
    }
    ~ServerConnection()
    {
        // Disconnecting happens under the lock while the loop thread lives; unlocking comes before
        // stop, which waits for that thread.
        if (m_running)
            pa_threaded_mainloop_lock(m_loop);
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_running) {
            pa_threaded_mainloop_unlock(m_loop);
            pa_threaded_mainloop_stop(m_loop);
        }
        if (m_loop)
            pa_threaded_mainloop_free(m_loop);
    }
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;

    bool start()
    {
        // Without autospawn, the check never starts a server itself.
        if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        // When the loop fails to start, m_running stays false and the destructor does not lock it.
        m_running = pa_threaded_mainloop_start(m_loop) >= 0;
        return m_running;
    }
    pa_context_state_t state()
    {
        pa_threaded_mainloop_lock(m_loop);
        const pa_context_state_t now = pa_context_get_state(m_context);
        pa_threaded_mainloop_unlock(m_loop);
        return now;
    }

private:
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    bool m_running = false;
};

} // namespace

bool SoundServerCheck::answers(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    ServerConnection connection;
    if (!connection.start())
        return false;
    // Example: a 200 ms limit allows at most about forty looks 5 ms apart; in-between states such
    // as connecting keep the loop going.
    for (;;) {
        const pa_context_state_t state = connection.state();
        if (state == PA_CONTEXT_READY)
            return true;
        if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(LookEvery);
    }
}
