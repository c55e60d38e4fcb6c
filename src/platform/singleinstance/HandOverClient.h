#pragma once

#include <QString>

class QLocalSocket;

enum class HandOverResult {
    Sent,
    Stopped,     // the running copy's item is "!!STOPPETE!!": nothing sent
    TooLong,     // the command line is over the limit: nothing sent
    NoAnswer,    // the running copy did not answer in time
};

// The second copy's end of the hand-over, over a socket connected to the running copy: read
// the running copy's item, and unless it is "!!STOPPETE!!", send the whole command line.
// Each step waits at most `timeoutMs`.
HandOverResult HandOverCommandLine(QLocalSocket &socket, const QString &commandLine,
                                   int timeoutMs);
