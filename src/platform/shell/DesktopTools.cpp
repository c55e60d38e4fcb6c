/*
 * Starts an outside desktop program for a kind of task, such as sound or display settings, file
 * search or the file manager. Each kind maps to an ordered list of candidate programs with
 * argument templates. The first candidate that is found as an executable and starts is used.
 * DesktopToolRunner bundles the executable lookup, the detached start and the desktop name, so a
 * caller can pass its own in place of the system's.
 */
#include "platform/shell/DesktopTools.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <vector>

namespace {

struct Tool {
    const char *program;
    QStringList arguments; // "%f" stands for the folder
};

// The desktops' own information tools, the running desktop's first, then hardinfo.
std::vector<Tool> systemInfoTools(const QString &desktop)
{
    const std::vector<std::pair<const char *, Tool>> own{
        {"KDE", {"kinfocenter", {}}},
        {"GNOME", {"gnome-control-center", {"info-overview"}}},
        {"XFCE", {"xfce4-about", {}}}};
    std::vector<Tool> tools;
    // Tools of the running desktop go first and the rest follow, each listed once; the match is a
    // case-insensitive substring. For example, desktop "ubuntu:GNOME" gives gnome-control-center,
    // kinfocenter, xfce4-about, then hardinfo.
    for (const auto &[name, tool] : own)
        if (desktop.contains(QLatin1String(name), Qt::CaseInsensitive))
            tools.push_back(tool);
    for (const auto &[name, tool] : own)
        if (!desktop.contains(QLatin1String(name), Qt::CaseInsensitive))
            tools.push_back(tool);
    tools.push_back({"hardinfo", {}});
    return tools;
}

std::vector<Tool> toolsOf(DesktopTool kind, const QString &desktop)
{
    static const std::vector<Tool> sound{{"pavucontrol", {}},
                                         {"pavucontrol-qt", {}},
                                         {"gnome-control-center", {"sound"}},
                                         {"mate-volume-control", {}},
                                         {"cinnamon-settings", {"sound"}}};
    // The recording volumes: pavucontrol's input page, else the desktop's sound settings.
    static const std::vector<Tool> recording{{"pavucontrol", {"--tab=4"}},
                                             {"gnome-control-center", {"sound"}}};
    static const std::vector<Tool> display{{"gnome-control-center", {"display"}},
                                           {"xfce4-display-settings", {}},
                                           {"arandr", {}},
                                           {"lxrandr", {}},
                                           {"kcmshell5", {"kcm_kscreen"}}};
    static const std::vector<Tool> search{{"catfish", {"--path=%f"}},
                                          {"kfind", {"%f"}},
                                          {"mate-search-tool", {"--path=%f"}},
                                          {"gnome-search-tool", {"--path=%f"}}};
    // The desktop's default file manager, given the folder as a plain path.
    static const std::vector<Tool> files{{"xdg-open", {"%f"}}, {"gio", {"open", "%f"}}};
    // FileSearch breaks out to the return below, which also serves any value the switch does not
    // list.
    switch (kind) {
    case DesktopTool::Sound:
        return sound;
    case DesktopTool::Display:
        return display;
    case DesktopTool::RecordingMixer:
        return recording;
    case DesktopTool::SystemInfo:
        return systemInfoTools(desktop);
    case DesktopTool::FileManager:
        return files;
    case DesktopTool::FileSearch:
        break;
    }
    return search;
}

} // namespace

DesktopToolRunner DesktopToolRunner::system()
{
    // The desktop name comes from XDG_CURRENT_DESKTOP; when it is unset the value is empty, no
    // name matches, and system info tools keep their listed order.
    return {
        [](const QString &program) { return QStandardPaths::findExecutable(program); },
        [](const QString &program, const QStringList &arguments, const QString &workingDirectory) {
            return QProcess::startDetached(program, arguments, workingDirectory);
        },
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"))};
}

bool startDesktopTool(DesktopTool kind, const QString &folder)
{
    return startDesktopTool(kind, folder, DesktopToolRunner::system());
}

bool startDesktopTool(DesktopTool kind, const QString &folder, const DesktopToolRunner &runner)
{
    // A program missing from the search path is skipped, and one that fails to start lets the next
    // candidate try; the result is false only when none started.
    for (const Tool &tool : toolsOf(kind, runner.desktop)) {
        const QString program = runner.findExecutable(QString::fromLatin1(tool.program));
        if (program.isEmpty())
            continue;
        QStringList arguments = tool.arguments;
        // Every "%f" is replaced, including one inside an argument such as "--path=%f".
        arguments.replaceInStrings(QStringLiteral("%f"), folder);
        // Only the file manager gets the folder as its working directory; the others get an empty
        // one.
        const QString workingDirectory = kind == DesktopTool::FileManager ? folder : QString();
        if (runner.start(program, arguments, workingDirectory))
            return true;
    }
    return false;
}
