/*
 * Turns a channel's state into the captions, visibility and check mark of the instrument popup
 * items, without touching any widget. frmIndic fills InstrumentMenuInput, calls
 * PrepareInstrumentMenu and applies the result to the menu actions. The captions come from
 * numbered texts of GetMessageText.
 */
#include "mixer/instruments/InstrumentMenus.h"

#include "core/ZelLocalize.h"
#include "mixer/MixerContext.h"

namespace {
constexpr int MsgLockChannel = 382;
constexpr int MsgUnlockChannel = 819;
constexpr int MsgSetToOriginal = 821; // "Set to Original (" before the instrument and ")"

InstrumentMenuItem originalItem(const QString &instrument)
{
    return {true, GetMessageText(MsgSetToOriginal) + instrument + ")", false};
}

InstrumentMenuItem hiddenItem()
{
    return {false, QString(), false};
}
} // namespace

InstrumentMenuSetup PrepareInstrumentMenu(const InstrumentMenuInput &in)
{
    InstrumentMenuSetup setup;
    setup.drums = in.channel == DrumChannel;
    // The lock item is always visible. Its caption offers to unlock when the channel is locked,
    // and its check mirrors the lock state.
    setup.lock = {true, GetMessageText(in.locked ? MsgUnlockChannel : MsgLockChannel), in.locked};
    const ChannelPatch &p = in.patch;
    if (!setup.drums) {
        // The melody default shows only on the song's melody channel, and only when a melody
        // program of 0 or above exists.
        setup.melodyDefaultVisible = in.channel == in.songMelodyChannel && in.melodyPatch >= 0;
        if (in.hasBank)
            setup.current = originalItem(in.instrumentName);
        else if (p.Program < 0)
            setup.current = hiddenItem();
        else
            setup.current = originalItem(in.programName.trimmed());
        return setup;
    }
    // A drum channel with no program shows the bank instrument name when a bank is set, and hides
    // the item otherwise.
    if (p.Program < 0) {
        setup.current = in.hasBank ? originalItem(in.instrumentName) : hiddenItem();
        return setup;
    }
    // For example, bank 1.2 with program 16 gives "B:1.2.16-" followed by the kit text. Without a
    // bank, the kit text stands alone.
    const QString bank =
        in.hasBank ? QStringLiteral("B:%1.%2.%3-").arg(p.BankMsb).arg(p.BankLsb).arg(p.Program)
                   : QString();
    setup.current = originalItem(bank + in.kitText);
    return setup;
}
