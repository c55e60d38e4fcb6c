#include "platform/sound/SoundServerName.h"

#include <QtGlobal>

#include <algorithm>

namespace SoundServerName {

bool plausible(const QByteArray &value)
{
    const QList<QByteArray> entries = value.simplified().split(' ');
    return std::all_of(entries.begin(), entries.end(),
                       [](const QByteArray &entry) { return entry.size() <= MaxEntryBytes; });
}

bool dropUnusable()
{
    if (!qEnvironmentVariableIsSet("PULSE_SERVER") || plausible(qgetenv("PULSE_SERVER")))
        return false;
    // Empty, the variable names no server: the library says so without looking for one (unset,
    // it would look for the user's own server, which is not the one asked for).
    qputenv("PULSE_SERVER", QByteArray());
    qWarning("PULSE_SERVER is longer than any sound server's address: no sound server is used");
    return true;
}

} // namespace SoundServerName
