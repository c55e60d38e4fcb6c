#pragma once

#include <QString>
#include <QStringList>

// Runs `program` with `arguments` (never through a shell) and returns when it has ended,
// letting the program's events run every 100 ms meanwhile, so timers and windows go on.
// False at once when the program cannot be started.
bool ShellAndWait(const QString &program, const QStringList &arguments);
