/*
 * Escapes backslash and line feed so that any text fits on one line, and reverses that while
 * rejecting any escape it did not produce.
 */
#include "platform/singleinstance/HandOverFraming.h"

namespace HandOverFraming {

// For the bytes a, backslash, line feed the output is a, two backslashes, backslash, n, then the
// ending line feed.
QByteArray frame(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + 1);
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    out += '\n';
    return out;
}

std::optional<QByteArray> unframe(const QByteArray &line)
{
    QByteArray out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        // A backslash as the last byte, or followed by anything but a backslash or n, makes the
        // whole line invalid.
        if (++i >= line.size())
            return std::nullopt;
        if (line[i] == '\\')
            out += '\\';
        else if (line[i] == 'n')
            out += '\n';
        else
            return std::nullopt;
    }
    return out;
}

} // namespace HandOverFraming
