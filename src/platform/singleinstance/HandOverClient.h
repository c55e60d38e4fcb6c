#pragma once

#include <QString>

class QLocalSocket;

// The second copy's end of the hand-over, over a socket connected to the running copy: read
// the running copy's item, and unless it is "!!STOPPETE!!", send the whole command line and
// "\n". Each step waits at most `timeoutMs`. Returns true when the text was sent; failures
// are for the caller to ignore.
bool HandOverCommandLine(QLocalSocket &socket, const QString &commandLine, int timeoutMs);
