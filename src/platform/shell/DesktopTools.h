#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The desktop's own settings, search, file and information programs. Each kind has a short
// list of known tools; the first one found in PATH is started detached, with an argument list.
enum class DesktopTool { Sound, Display, FileSearch, SystemInfo, RecordingMixer, FileManager };

// How a tool is found and started; tests replace both.
struct DesktopToolRunner {
    // The full path of a program found in PATH, empty when there is none.
    std::function<QString(const QString &program)> findExecutable;
    // Starts a program detached in `workingDirectory` (empty: the program's own), never
    // through a shell.
    std::function<bool(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory)>
        start;
    // The running desktop ($XDG_CURRENT_DESKTOP): its system information tool comes first.
    QString desktop;

    static DesktopToolRunner system();
};

// Starts the tool of `kind` (a file search in `folder`; the file manager on `folder`, which
// is also its working folder). False when none is installed or none could be started.
bool startDesktopTool(DesktopTool kind, const QString &folder = QString());
bool startDesktopTool(DesktopTool kind, const QString &folder, const DesktopToolRunner &runner);
