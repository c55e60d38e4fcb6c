/*
 * Keeps a record of each message an engine sends, with the clock time it was sent, behind one
 * mutex so that tests can read the record from another thread. Open and close succeed unless they
 * were told to fail. handle() gives the engine a forwarding object that does not own the capture.
 * CaptureDevices owns one capture per device, stored at index device + 1.
 */
#include "platform/sound/CaptureOutput.h"

#include <string>

bool CaptureOutput::open()
{
    std::lock_guard lock(m_mutex);
    // A failed open leaves m_open as it was.
    if (m_failOpen)
        return false;
    m_open = true;
    return true;
}

void CaptureOutput::send(const std::uint8_t *bytes, std::size_t size, ClockMicros due)
{
    // The clock is read before the lock is taken, so sentAt is not delayed by a reader holding the
    // mutex.
    ClockMicros now = m_clock.now();
    std::lock_guard lock(m_mutex);
    m_messages.push_back(Message{now, due, std::vector<std::uint8_t>(bytes, bytes + size)});
}

bool CaptureOutput::close()
{
    std::lock_guard lock(m_mutex);
    if (m_failClose)
        return false;
    m_open = false;
    return true;
}

bool CaptureOutput::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

std::vector<CaptureOutput::Message> CaptureOutput::messages() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, so the caller can read it while sends go on.
    return m_messages;
}

void CaptureOutput::clear()
{
    std::lock_guard lock(m_mutex);
    m_messages.clear();
}

namespace {
class CaptureHandle : public EngineOutput {
public:
    explicit CaptureHandle(CaptureOutput &output) : m_output(output) {}
    bool open() override { return m_output.open(); }
    void send(const std::uint8_t *bytes, std::size_t size, ClockMicros due) override
    {
        m_output.send(bytes, size, due);
    }
    bool close() override { return m_output.close(); }

private:
    CaptureOutput &m_output;
};
} // namespace

std::unique_ptr<EngineOutput> CaptureOutput::handle()
{
    return std::make_unique<CaptureHandle>(*this);
}

CaptureDevices::CaptureDevices(Clock &clock, int ports, bool withMapper)
    : m_ports(ports), m_withMapper(withMapper)
{
    // Starting at -1 makes ports + 1 captures. The mapper's slot 0 is made even without a mapper,
    // so output(-1) always works.
    for (int i = -1; i < ports; ++i)
        m_outputs.push_back(std::make_unique<CaptureOutput>(clock));
}

bool CaptureDevices::describe(int device, OutputDeviceCaps &caps)
{
    // Valid devices are 0 to ports-1, and -1 only with a mapper.
    if (device < -1 || device >= m_ports || (device == -1 && !m_withMapper))
        return false;
    caps = OutputDeviceCaps{};
    setProductName(caps, device == -1 ? "Capture" : "Capture " + std::to_string(device));
    caps.technology = device == -1 ? OutputDeviceCaps::Mapper : OutputDeviceCaps::MidiPort;
    caps.driverVersion = 1;
    return true;
}

std::unique_ptr<EngineOutput> CaptureDevices::create(int device, SoundClock &)
{
    OutputDeviceCaps caps;
    if (!describe(device, caps))
        return nullptr;
    return output(device).handle();
}

CaptureOutput &CaptureDevices::output(int device)
{
    // at() throws std::out_of_range for a device outside -1 to ports-1.
    return *m_outputs.at(std::size_t(device + 1));
}
