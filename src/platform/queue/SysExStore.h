#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>

// The engine's store of System Exclusive data. The file reader puts each message in as it
// hands it out; queued events refer to it by a non-zero reference. mMidiOutReset empties it,
// so a song's data lives from its loading until the next song is queued.
// Thread-safe: the scheduler thread reads while the GUI thread adds.
class SysExStore {
public:
    static SysExStore &instance();

    // Keeps `data` (the bytes after F0, F7 included) and returns its reference (never 0).
    quint32 add(const QByteArray &data);
    // The data of `reference`; empty when unknown.
    QByteArray get(quint32 reference) const;
    // Forgets everything.
    void clear();
    int size() const;

private:
    mutable QMutex m_mutex;
    QHash<quint32, QByteArray> m_data;
    quint32 m_next = 1;
};
