#pragma once

#include <QString>

// What setting the index marker needs of the engine and the player: the play position, the
// song event table and the player's marker list. The player implements it.
class IndexMarkerHost {
public:
    // Time, bar and beat of one record of the song event table MsgTable.
    struct MsgRecord {
        qint32 Time = 0; // ms
        qint16 Bar = 0;
        qint16 Beat = 0;
    };

    virtual ~IndexMarkerHost() = default;

    // The engine's current play position of the song, in ms.
    virtual qint32 mMidiOutPosition() = 0;
    // The index of the MsgTable record at `timeMs`, searching from `startIndex`; 0 when the
    // start record is already later (record 0 is the table's sentinel).
    virtual qint32 FindMsgAtTime(qint32 startIndex, qint32 timeMs) = 0;
    // Record `index` of MsgTable; index 0 reads the sentinel.
    virtual MsgRecord MsgTableRecord(qint32 index) = 0;
    // Stores a marker under `markerNumber`; number 0 is the song's index marker. The last
    // argument is the player's return slot, which callers here ignore.
    virtual void AddMarker(const QString &caption, qint16 bar, qint16 beat, qint32 timeMs,
                           qint16 markerNumber, qint16 &returned) = 0;
};
