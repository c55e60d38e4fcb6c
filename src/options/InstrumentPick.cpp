/*
 * Lets the options dialog pick an instrument through the mixer's picked-instrument value. The
 * value is set to NoPick before the main window's patch popup or the bank dialog opens. Afterwards
 * it is read, reset to 0 and returned. The popup's command items are hidden while it is open and
 * shown again after.
 */
#include "options/InstrumentPick.h"

#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/MixerServices.h"
#include "options/OptionsDialogs.h"

#include <QAction>
#include <QMenu>

namespace {
// The popup's command items: melody default, original, bank select, lock, and the separator.
constexpr int CommandItems[] = {10, 20, 30, 40, 99};

void showCommandItems(MainFrame &frame, bool shown)
{
    for (int index : CommandItems) {
        if (QAction *item = frame.menuItem(QStringLiteral("mnuPatch"), index))
            item->setVisible(shown);
    }
}
} // namespace

void InstrumentPick::awaitPick()
{
    if (m_channels)
        m_channels->setPickedInstrument(NoPick);
}

int InstrumentPick::takePick()
{
    // Without a channel mixer there is no pick to read, and the result is always NoPick.
    if (!m_channels)
        return NoPick;
    const int value = m_channels->pickedInstrument();
    m_channels->setPickedInstrument(0);
    // Any value of NoPick or below counts as no choice. Zero and above are returned as they are.
    return value > NoPick ? value : NoPick;
}

int InstrumentPick::fromMenu()
{
    awaitPick();
    QMenu *menu = m_frame ? m_frame->menuNamed(QStringLiteral("PPatch")) : nullptr;
    if (menu) {
        showCommandItems(*m_frame, false);
        // Blocks until the menu closes. The menu's item handlers are expected to store the pick
        // meanwhile.
        m_dialogs.popup(*menu);
        showCommandItems(*m_frame, true);
    }
    return takePick();
}

int InstrumentPick::fromBankDialog()
{
    // The selected channel is cleared before the dialog opens.
    if (m_channels)
        m_channels->setSelectedChannel(-1);
    awaitPick();
    if (m_mixer)
        m_mixer->showBankDialog();
    return takePick();
}
