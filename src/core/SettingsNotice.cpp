/*
 * Builds and shows the notice of a settings write that failed. tell() puts the text in status
 * panel 2 when a main frame exists, else in an exclamation message box titled with the program
 * name.
 */
#include "core/SettingsNotice.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "platform/IniFile.h"
#include "platform/ui/MessageBoxes.h"

namespace {

void tell(const QString &text)
{
    if (MainFrame *frame = neighbours().frame)
        frame->setPanelText(2, text);
    else
        MessageBoxes::instance().show(text, QString::fromLatin1(AppTitle),
                                      MessageBoxes::Exclamation);
}

} // namespace

QString settingsNotWrittenText(const IniFile &settingsFile)
{
    if (settingsFile.lastWriteRefused())
        return GetMessageText(MessageNumber::SettingsValueHasLineBreak).arg(settingsFile.path());
    return GetMessageText(MessageNumber::SettingsNotWritten) + settingsFile.path();
}

bool noticeUnlessWritten(bool written, const IniFile &settingsFile)
{
    // A successful write shows nothing; the flag passes through so callers can chain it.
    if (!written)
        tell(settingsNotWrittenText(settingsFile));
    return written;
}

bool noticeUnlessWritten(bool written, const QString &path)
{
    if (!written)
        tell(GetMessageText(MessageNumber::SettingsNotWritten) + path);
    return written;
}
