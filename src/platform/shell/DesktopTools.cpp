#include "platform/shell/DesktopTools.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <vector>

namespace {

struct Tool {
    const char *program;
    QStringList arguments; // "%f" stands for the folder
};

const std::vector<Tool> &toolsOf(DesktopTool kind)
{
    static const std::vector<Tool> sound{{"pavucontrol", {}},
                                         {"pavucontrol-qt", {}},
                                         {"gnome-control-center", {"sound"}},
                                         {"mate-volume-control", {}},
                                         {"cinnamon-settings", {"sound"}}};
    static const std::vector<Tool> display{{"gnome-control-center", {"display"}},
                                           {"xfce4-display-settings", {}},
                                           {"arandr", {}},
                                           {"lxrandr", {}},
                                           {"kcmshell5", {"kcm_kscreen"}}};
    static const std::vector<Tool> search{{"catfish", {"--path=%f"}},
                                          {"kfind", {"%f"}},
                                          {"mate-search-tool", {"--path=%f"}},
                                          {"gnome-search-tool", {"--path=%f"}}};
    switch (kind) {
    case DesktopTool::Sound:
        return sound;
    case DesktopTool::Display:
        return display;
    case DesktopTool::FileSearch:
        break;
    }
    return search;
}

} // namespace

bool startDesktopTool(DesktopTool kind, const QString &folder)
{
    for (const Tool &tool : toolsOf(kind)) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool.program));
        if (program.isEmpty())
            continue;
        QStringList arguments = tool.arguments;
        arguments.replaceInStrings(QStringLiteral("%f"), folder);
        if (QProcess::startDetached(program, arguments))
            return true;
    }
    return false;
}
