#include "core/SettingsNotice.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "platform/IniFile.h"
#include "platform/ui/MessageBoxes.h"

bool noticeUnlessWritten(bool written, const IniFile &settingsFile)
{
    if (written)
        return true;
    const QString text = GetMessageText(MessageNumber::SettingsNotWritten) + settingsFile.path();
    if (MainFrame *frame = neighbours().frame)
        frame->setPanelText(2, text);
    else
        MessageBoxes::instance().show(text, QString::fromLatin1(AppTitle),
                                      MessageBoxes::Exclamation);
    return false;
}
