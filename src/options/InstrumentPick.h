#pragma once

class ChannelMixerServices;
class MainFrame;
class MixerServices;
class OptionsDialogs;

// Picks an instrument for the options dialog: from the main window's instrument popup (its
// five command items hidden meanwhile) or, with its bank, from the bank dialog. The pick
// travels in the mixer's picked instrument: -1 while one is awaited, afterwards program +
// 256 x bank LSB + 65536 x bank MSB; it is 0 again once the pick is read.
class InstrumentPick {
public:
    struct Pick {
        int program = 0;
        int lsb = 0;
        int msb = 0;
    };
    static constexpr int NoPick = -1;

    InstrumentPick(MainFrame *frame, MixerServices *mixer, ChannelMixerServices *channels,
                   OptionsDialogs &dialogs)
        : m_frame(frame), m_mixer(mixer), m_channels(channels), m_dialogs(dialogs)
    {
    }

    // The picked value, or NoPick when the menu closed without a choice.
    int fromMenu();
    int fromBankDialog();

    static Pick split(int value)
    {
        return {value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF};
    }

private:
    void awaitPick();
    int takePick();

    MainFrame *m_frame;
    MixerServices *m_mixer;
    ChannelMixerServices *m_channels;
    OptionsDialogs &m_dialogs;
};
