#pragma once

#include "playback/builder/SongOutput.h"
#include "playback/songtable/SongTable.h"

#include <QList>

// Records the builder's hand-overs to the output, with the table's size at each.
class FakeSongOutput : public SongOutput {
public:
    struct Call {
        qint32 startIndex, endIndex, startTime, mode;
        qint32 msgCount; // MsgCount at the call
        bool operator==(const Call &) const = default;
    };

    explicit FakeSongOutput(const SongTable *table = nullptr) : table(table) {}

    void ResetOutput() override { ++resets; }
    void OutputSong(qint32 startIndex, qint32 endIndex, qint32 startTime, qint32 mode) override
    {
        calls.append({startIndex, endIndex, startTime, mode, table ? table->MsgCount : -1});
    }

    const SongTable *table;
    QList<Call> calls;
    int resets = 0;
};
