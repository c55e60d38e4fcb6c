#include "options/InstrumentPick.h"

#include "core/neighbours/MainFrame.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/SharedState.h"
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

int InstrumentPick::takePick()
{
    int &picked = sharedState().mixer.PickedInstrument;
    const int value = picked;
    picked = 0;
    return value > NoPick ? value : NoPick;
}

int InstrumentPick::fromMenu()
{
    sharedState().mixer.PickedInstrument = NoPick;
    QMenu *menu = m_frame ? m_frame->menuNamed(QStringLiteral("PPatch")) : nullptr;
    if (menu) {
        showCommandItems(*m_frame, false);
        m_dialogs.popup(*menu);
        showCommandItems(*m_frame, true);
    }
    return takePick();
}

int InstrumentPick::fromBankDialog()
{
    sharedState().mixer.SelectedChannel = -1;
    sharedState().mixer.PickedInstrument = NoPick;
    if (m_mixer)
        m_mixer->frmBank_Show();
    return takePick();
}
