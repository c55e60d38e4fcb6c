// The instrument label's popup menus and the instrument they choose.
#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelStrip.h"
#include "mixer/MixerContext.h"
#include "mixer/frmIndic.h"
#include "mixer/instruments/InstrumentMenus.h"
#include "mixer/instruments/SetProgram.h"
#include "platform/queue/MidiCodes.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

// Indexes into both the mnuPatch and the mnuDrums item arrays, passed to MainFrame::menuItem.
enum MenuItem { MelodyDefault = 10, CurrentInstrument = 20, LockChannel = 40 };

// Gathers the channel's patch, lock state and display names for PrepareInstrumentMenu. Both names
// are always computed, so the menu code only chooses between them.
InstrumentMenuInput menuInput(int ch, const ChannelPatch &patch, int melodyPatch, bool locked)
{
    InstrumentMenuInput in;
    in.channel = ch;
    in.patch = patch;
    in.hasBank = channelHasBank(ch);
    in.locked = locked;
    in.songMelodyChannel = songMelodyChannel();
    in.melodyPatch = melodyPatch;
    const ChannelPatch &p = in.patch;
    in.instrumentName = instrumentName(p.BankMsb, p.BankLsb, p.Program);
    in.programName = coreState().ProgramNames.value(p.Program);
    // The kit text is built with bank 0.0, so it carries only the program. PrepareInstrumentMenu
    // adds any "B:" bank prefix in front of it.
    if (ch == DrumChannel)
        in.kitText = channelInstrumentLabel(0, 0, p.Program);
    return in;
}

void applyItem(QAction *action, const InstrumentMenuItem &item)
{
    // A missing menu item is skipped. A hidden item keeps its old caption, which does not show.
    if (!action)
        return;
    action->setVisible(item.visible);
    if (item.visible)
        action->setText(item.caption);
}

} // namespace

void frmIndic::lblProgram_Click(int ch)
{
    // The selected channel is stored before the frame check, so a later SetProgram targets this
    // channel even when no menu can pop up.
    ch &= Midi::ChannelMask;
    m_channels.setSelectedChannel(ch);
    MainFrame *frame = neighbours().frame;
    if (!frame)
        return;
    const InstrumentMenuSetup setup = PrepareInstrumentMenu(menuInput(
        ch, m_channels.channelPatch(ch), m_player.MelodyPatch, m_channels.channelLocked(ch)));
    const QString array = setup.drums ? QStringLiteral("mnuDrums") : QStringLiteral("mnuPatch");
    // Only the instrument menu has a melody default item, so it is left alone for the drum
    // channel.
    if (!setup.drums) {
        if (QAction *melody = frame->menuItem(array, MelodyDefault))
            melody->setVisible(setup.melodyDefaultVisible);
    }
    applyItem(frame->menuItem(array, CurrentInstrument), setup.current);
    if (QAction *lock = frame->menuItem(array, LockChannel)) {
        applyItem(lock, setup.lock);
        // The action is made checkable first because QAction::setChecked has no effect on an
        // action that is not checkable.
        lock->setCheckable(true);
        lock->setChecked(setup.lock.checked);
    }
    QMenu *menu =
        frame->menuNamed(setup.drums ? QStringLiteral("PDrum") : QStringLiteral("PPatch"));
    if (!menu)
        return;
    const QLabel *label = picMidi(ch)->lblProgram();
    // The menu opens just below the label's bottom-left corner, in screen coordinates.
    menu->popup(label->mapToGlobal(QPoint(0, label->height())));
}

void frmIndic::SetProgram(int program)
{
    // The channel is the one chosen by the last label click in lblProgram_Click.
    const int ch = m_channels.selectedChannel() & Midi::ChannelMask;
    // A negative program sends the channel's recorded patch rather than bank 0.0, and the label
    // then shows that patch.
    const ChannelPatch sent = ::SetProgram(program, ch, m_output);
    // The label names what was just sent; the channel mixer keeps the song's own instrument,
    // which "Set to Original" sends back.
    setLblProgram(ch, channelInstrumentLabel(sent.BankMsb, sent.BankLsb, sent.Program));
}
