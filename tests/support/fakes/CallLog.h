#pragma once

#include <QString>
#include <QStringList>

// Every fake writes the calls it receives, in order, into one log. The fakes of subsystems
// with a stand-in derive from it and override what they record or answer differently.
struct CallLog {
    QStringList calls;
    void add(const QString &call) { calls << call; }
    // The calls that start with `prefix`, in order.
    QStringList starting(const QString &prefix) const
    {
        QStringList out;
        for (const QString &c : calls) {
            if (c.startsWith(prefix))
                out << c;
        }
        return out;
    }
};
