#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The local state of one build, shared by the builder and its text rules.
struct BuildState {
    qint32 i = 1;             // the next message to read
    qint32 ChunkLimit = 5000; // ms; later messages wait for the next chunk
    qint32 LastTime = 0;      // ms of the last message read, meta events 0Bh aside
    bool FirstNoteSeen = false;
    bool OutputPending = true;
    qint32 FirstNewRecord = 1; // first record not yet handed to the output
    int LyricSourceTrack = -1; // track whose events feed the lyric lines
    int LyricSourceType = -1;  // their meta type: 5 lyric, 1 text
    int DisplayMode = 0;       // 0 lyric events and word boxes, 1 lyric events, 2 word boxes
    int WordBoxes = 0;
    bool ChordsInText = false;           // a text, lyric or word box carried a chord
    std::array<QString, 5> WordBoxParts; // row texts 1..4 of the current box
    int WordBoxRow = 0;                  // rows of the current box already built into lines
    bool DropRecord = false;             // the record just appended is taken back
    int LastBar = 0;
    int LastBeat = 0;
};
