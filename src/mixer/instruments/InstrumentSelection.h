#pragma once

// The instrument a host is choosing: the channel whose instrument label opened a popup, and
// the instrument a dialog (the options' melody and vocalist items, the bank dialog) picked.
// No widgets here; the mixer's channels own one and the menus reach it through them.
class InstrumentSelection {
public:
    static constexpr int Vocalist = -1;     // selected channel: the options' vocalist voice
    static constexpr int AwaitingPick = -1; // picked instrument while a dialog waits, or after
                                            // the bank dialog was cancelled

    int selectedChannel() const { return m_channel; }
    void setSelectedChannel(int channel) { m_channel = channel < 0 ? Vocalist : channel & 15; }

    // program + 256 x bank LSB + 65536 x bank MSB, or AwaitingPick.
    int pickedInstrument() const { return m_picked; }
    void setPickedInstrument(int value) { m_picked = value < 0 ? AwaitingPick : value; }

private:
    int m_channel = 0;
    int m_picked = 0;
};
