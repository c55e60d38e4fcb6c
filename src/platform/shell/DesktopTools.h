#pragma once

#include <QString>

// The desktop's own settings and search programs. Each kind has a short list of known tools;
// the first one found in PATH is started detached, with an argument list.
enum class DesktopTool { Sound, Display, FileSearch };

// Starts the tool of `kind` (a file search in `folder`). False when none is installed or
// none could be started.
bool startDesktopTool(DesktopTool kind, const QString &folder = QString());
