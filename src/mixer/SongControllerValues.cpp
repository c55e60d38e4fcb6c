/*
 * Keeps a table of controller values per channel, with one row per listed controller, filled with
 * reset values whenever the list changes.
 */
#include "mixer/SongControllerValues.h"

#include "platform/queue/MidiCodes.h"

namespace {

bool isChannel(int channel)
{
    return channel >= 0 && channel < SongControllerValues::Channels;
}

} // namespace

int SongControllerValues::resetValue(int controller)
{
    if (controller == Midi::Volume)
        return 127;
    return controller == Midi::Pan ? 64 : 0;
}

void SongControllerValues::setControllers(const QList<int> &numbers)
{
    m_numbers = numbers;
    // Previous values are dropped, so setting the list restarts every row at its reset value.
    m_values.clear();
    for (int controller : numbers) {
        std::array<int, Channels> row;
        row.fill(resetValue(controller));
        m_values << row;
    }
}

int SongControllerValues::value(int entry, int channel) const
{
    if (entry < 0 || entry >= entries() || !isChannel(channel))
        return NoValue;
    return m_values[entry][std::size_t(channel)];
}

bool SongControllerValues::set(int entry, int channel, int value)
{
    if (entry < 0 || entry >= entries() || !isChannel(channel))
        return false;
    int &held = m_values[entry][std::size_t(channel)];
    // Returns false for an unchanged value so a caller can skip resending it.
    if (held == value)
        return false;
    held = value;
    return true;
}
