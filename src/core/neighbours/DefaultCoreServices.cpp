/*
 * Implements the core's services by forwarding to the main frame, the shortcut dispatcher, the
 * desktop commands and the library's focus helper. It reads the registry and shared state at each
 * call, so a frame registered after construction is still reached.
 */
#include "core/neighbours/DefaultCoreServices.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/ZelFunct.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/DesktopCommands.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/ExecuteShortcut.h"
#include "platform/ui/MessageBoxes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

QString DefaultCoreServices::panelText(int panel) const
{
    // Without a registered frame, reads give an empty text and writes are dropped.
    MainFrame *frame = neighbours().frame;
    return frame ? frame->panelText(panel) : QString();
}

void DefaultCoreServices::setPanelText(int panel, const QString &text)
{
    if (MainFrame *frame = neighbours().frame)
        frame->setPanelText(panel, text);
}

// The global qualifier reaches the free function; unqualified, the call would find this member and
// recurse forever.
void DefaultCoreServices::ExecuteShortcut(int keyCode)
{
    ::ExecuteShortcut(keyCode);
}

void DefaultCoreServices::OpenDocument(const QString &path)
{
    // Opening hands the file to whatever the desktop gives its type: a program, a script or
    // a desktop entry would run, so only plain documents go.
    if (IsOpenableDocument(path)) {
        // A relative path is first resolved against the current directory, then turned into a file
        // URL.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        return;
    }
    MessageBoxes::instance().show(GetMessageText(MessageNumber::DocumentNotOpened).arg(path),
                                  QString::fromUtf8(AppTitle), MessageBoxes::Exclamation,
                                  MessageBoxes::Ok, true);
}

void DefaultCoreServices::OpenSoundControlPanel()
{
    ::OpenSoundControlPanel();
}

void DefaultCoreServices::OpenRecordingMixer()
{
    ::OpenRecordingMixer();
}

void DefaultCoreServices::FocusSongList()
{
    if (!sharedState().lyrics.LyricFullScreen)
        ::FocusSongList();
}

void DefaultCoreServices::EndProgram(int code)
{
    // std::exit unwinds no stack, so destructors of local objects do not run.
    std::fflush(nullptr);
    std::exit(code);
}
