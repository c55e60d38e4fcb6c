#pragma once

#include "playback/songtable/SongTable.h"

#include <QString>

#include <initializer_list>

// One record of a song event table as a test writes it; `line` and `charPos` place a syllable.
struct SongRecord {
    qint32 time;
    int status, data1, data2;
    QString text = {};
    int line = 0;
    int charPos = 0;
};

// Puts `records` in the table as they stand, indexed from 1: nothing sorted, nothing derived.
inline void setRecords(SongTable &table, std::initializer_list<SongRecord> records)
{
    table.MsgTable.assign(1, SongEvent{});
    for (const SongRecord &r : records) {
        SongEvent e;
        e.Time = r.time;
        e.Status = quint8(r.status);
        e.Data1 = quint8(r.data1);
        e.Data2 = quint8(r.data2);
        e.Text = r.text;
        e.Line = r.line;
        e.CharPos = quint16(r.charPos);
        table.MsgTable.push_back(e);
    }
    table.MsgCount = qint32(table.MsgTable.size()) - 1;
}

inline SongTable tableOf(std::initializer_list<SongRecord> records)
{
    SongTable table;
    setRecords(table, records);
    return table;
}
