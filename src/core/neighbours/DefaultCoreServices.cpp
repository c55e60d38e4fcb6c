#include "core/neighbours/DefaultCoreServices.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/ExecuteShortcut.h"
#include "platform/ui/MessageBoxes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

QString DefaultCoreServices::panelText(int panel) const
{
    MainFrame *frame = neighbours().frame;
    return frame ? frame->panelText(panel) : QString();
}

void DefaultCoreServices::setPanelText(int panel, const QString &text)
{
    if (MainFrame *frame = neighbours().frame)
        frame->setPanelText(panel, text);
}

void DefaultCoreServices::ExecuteShortcut(int keyCode)
{
    (void)keyCode;
}

void DefaultCoreServices::OpenDocument(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void DefaultCoreServices::OpenSoundControlPanel()
{
    // The desktop's own mixer, when one is installed; never through a shell.
    for (const char *tool : {"pavucontrol", "gnome-control-center", "alsamixer"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        if (program.isEmpty())
            continue;
        const QStringList arguments = QString::fromLatin1(tool) == "gnome-control-center"
                                          ? QStringList{"sound"}
                                          : QStringList{};
        if (QProcess::startDetached(program, arguments))
            return;
    }
    MessageBoxes::instance().show(GetMessageText(MessageNumber::NoSoundSettingsTool),
                                  QString::fromUtf8(AppTitle), MessageBoxes::Information,
                                  MessageBoxes::Ok, true);
}

void DefaultCoreServices::FocusSongList()
{
    if (!sharedState().lyrics.LyricFullScreen)
        ::FocusSongList();
}

void DefaultCoreServices::EndProgram(int code)
{
    std::fflush(nullptr);
    std::exit(code);
}
