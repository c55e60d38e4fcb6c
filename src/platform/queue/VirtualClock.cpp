#include "platform/queue/VirtualClock.h"

#include <algorithm>
#include <chrono>

struct VirtualClock::Call {
    std::mutex mutex;
    bool begun = false;
    bool returned = false;
    std::thread::id thread;
};

class VirtualClock::CallHandle : public HandedOverCall {
public:
    explicit CallHandle(std::shared_ptr<Call> call) : m_call(std::move(call)) {}
    ~CallHandle() override
    {
        const std::lock_guard lock(m_call->mutex);
        m_call->returned = true;
    }
    void begin() override
    {
        const std::lock_guard lock(m_call->mutex);
        m_call->begun = true;
        m_call->thread = std::this_thread::get_id();
    }

private:
    std::shared_ptr<Call> m_call;
};

ClockMicros VirtualClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void VirtualClock::attach(std::condition_variable &cv)
{
    std::lock_guard lock(m_mutex);
    m_sleepers[&cv] = Sleeper{};
}

void VirtualClock::detach(std::condition_variable &cv)
{
    std::lock_guard lock(m_mutex);
    m_sleepers.erase(&cv);
    m_changed.notify_all();
}

void VirtualClock::sleepUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv,
                              ClockMicros deadline)
{
    {
        std::lock_guard own(m_mutex);
        Sleeper &s = m_sleepers[&cv];
        if (s.woken || m_now >= deadline) {
            s.woken = false;
            return;
        }
        s.sleeping = true;
        s.deadline = deadline;
        s.thread = std::this_thread::get_id();
        m_changed.notify_all();
    }
    // The predicate reads the clock's state under its mutex while the sleeper's is held:
    // the order is always sleeper's mutex, then the clock's.
    cv.wait(lock, [&] {
        std::lock_guard own(m_mutex);
        const Sleeper &s = m_sleepers[&cv];
        return s.woken || m_now >= s.deadline;
    });
    std::lock_guard own(m_mutex);
    Sleeper &s = m_sleepers[&cv];
    s.sleeping = false;
    s.woken = false;
}

void VirtualClock::wake(std::condition_variable &cv)
{
    {
        std::lock_guard own(m_mutex);
        auto it = m_sleepers.find(&cv);
        if (it != m_sleepers.end())
            it->second.woken = true;
    }
    cv.notify_all();
}

std::unique_ptr<HandedOverCall> VirtualClock::handOver()
{
    auto call = std::make_shared<Call>();
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(call);
    }
    return std::make_unique<CallHandle>(std::move(call));
}

bool VirtualClock::asleep(const Sleeper &s) const
{
    return s.sleeping && !s.woken && s.deadline > m_now;
}

bool VirtualClock::sleepersQuiet()
{
    bool quiet = true;
    for (auto &[cv, s] : m_sleepers) {
        if (asleep(s))
            continue;
        quiet = false;
        if (s.sleeping)
            cv->notify_all();
    }
    return quiet;
}

bool VirtualClock::callsQuiet()
{
    std::erase_if(m_calls, [](const std::shared_ptr<Call> &call) {
        const std::lock_guard lock(call->mutex);
        return call->returned;
    });
    return std::all_of(m_calls.begin(), m_calls.end(), [this](const std::shared_ptr<Call> &call) {
        const std::lock_guard lock(call->mutex);
        // A call that waits on the clock (a server that answers late) lets it move on.
        return call->begun && std::any_of(m_sleepers.begin(), m_sleepers.end(), [&](const auto &s) {
                   return s.second.thread == call->thread && asleep(s.second);
               });
    });
}

void VirtualClock::advanceTo(ClockMicros t)
{
    std::unique_lock lock(m_mutex);
    // A notify can slip in between a sleeper's check and its wait, and a handed-over call
    // tells nobody when it returns: poll again every millisecond rather than take the
    // sleepers' mutexes from here.
    auto waitQuiet = [&] {
        while (!sleepersQuiet() || !callsQuiet())
            m_changed.wait_for(lock, std::chrono::milliseconds(1));
    };
    // What was asked before the advance happens at the time it was asked.
    waitQuiet();
    if (t > m_now)
        m_now = t;
    waitQuiet();
}
