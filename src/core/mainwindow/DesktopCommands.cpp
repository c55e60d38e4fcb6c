/*
 * Starts the desktop's file manager, file search, sound, recording and display tools through
 * startDesktopTool, and opens web or mail addresses through QDesktopServices. startTool pairs each
 * tool with the message number shown when it cannot be started. OpenWebAddress checks the scheme
 * itself before it hands the URL on.
 */
#include "core/mainwindow/DesktopCommands.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/WaitCursor.h"
#include "platform/shell/DesktopTools.h"
#include "platform/ui/MessageBoxes.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

void tellUser(const QString &text)
{
    // An information box titled with the program's name, with a single Ok button.
    MessageBoxes::instance().show(text, QString::fromUtf8(AppTitle), MessageBoxes::Information,
                                  MessageBoxes::Ok, true);
}

// Returns whether the tool started; on failure the user sees the text of noToolMessage.
bool startTool(DesktopTool kind, int noToolMessage, const QString &folder = QString())
{
    {
        // The inner block ends the wait cursor before the message box appears, so the box is never
        // shown under a busy cursor.
        WaitCursor wait;
        if (startDesktopTool(kind, folder))
            return true;
    }
    tellUser(GetMessageText(noToolMessage));
    return false;
}

} // namespace

void OpenFolder(const QString &folder)
{
    // cleanPath folds "." and ".." parts, duplicate separators and a trailing separator, so
    // "/a/b/../c/" becomes "/a/c".
    startTool(DesktopTool::FileManager, MessageNumber::NoFileManager, QDir::cleanPath(folder));
}

bool OpenFileSearch(const QString &folder)
{
    return startTool(DesktopTool::FileSearch, MessageNumber::NoFileSearchTool, folder);
}

void OpenSoundControlPanel()
{
    startTool(DesktopTool::Sound, MessageNumber::NoSoundSettingsTool);
}

void OpenRecordingMixer()
{
    startTool(DesktopTool::RecordingMixer, MessageNumber::NoSoundSettingsTool);
}

void OpenDisplaySettings()
{
    startTool(DesktopTool::Display, MessageNumber::NoDisplaySettingsTool);
}

bool OpenWebAddress(const QString &address)
{
    // StrictMode makes a malformed address invalid instead of repairing it. The scheme is compared
    // in lower case, so "HTTPS:" passes. The refusal message receives the address as typed in its
    // %1.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto"))) {
        tellUser(GetMessageText(MessageNumber::AddressNotOpened).arg(address));
        return false;
    }
    return QDesktopServices::openUrl(url);
}
