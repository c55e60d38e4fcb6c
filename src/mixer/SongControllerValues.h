#pragma once

#include <QList>

#include <array>

// The song's value of each of the mixer's controllers on each channel, before master
// scaling: what the song or the host set last, and what a strip sends again when it is
// switched on. One row per controller of the mixer's list. No widgets here.
class SongControllerValues {
public:
    static constexpr int Channels = 16;
    static constexpr int NoValue = -1;

    // The value a controller takes at a song start or a reset of all controllers: full
    // volume, centred pan, 0 for the others.
    static int resetValue(int controller);

    // One row per controller of `numbers`, at the reset values.
    void setControllers(const QList<int> &numbers);
    int entries() const { return int(m_values.size()); }
    int controllerOf(int entry) const { return m_numbers.value(entry, NoValue); }

    // NoValue outside the table.
    int value(int entry, int channel) const;
    // False when the entry or the channel is unknown, or the value is the one held.
    bool set(int entry, int channel, int value);

private:
    QList<int> m_numbers;
    QList<std::array<int, Channels>> m_values;
};
