/*
 * Runs a program with its output forwarded to this process and waits for it in 100 ms steps,
 * handling events between steps. The result is true once the program has started, whatever its
 * exit status.
 */
#include "platform/shell/ShellAndWait.h"

#include <QCoreApplication>
#include <QProcess>

bool ShellAndWait(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    while (!process.waitForFinished(100)) {
        // Leaves the loop when the process has stopped without finishing normally, for example
        // after a crash.
        if (process.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents();
    }
    return true;
}
