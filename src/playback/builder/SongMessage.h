#pragma once

#include "platform/queue/MidiCodes.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One message of the song file as the text rules see it: the reader's fields, texts decoded.
struct SongMessage {
    qint32 Time = 0; // ms as read from the file (out-of-range times already replaced)
    int Track = 0;   // 1-based
    quint8 Status = 0;
    quint8 Data1 = 0;
    quint8 Data2 = 0;
    int Bar = 0;
    int Beat = 0;
    int Tick = 0;
    QString MsgText;   // text of a meta event
    QByteArray Buffer; // System Exclusive bytes after F0
    qint32 Tempo = 0;  // microseconds per quarter note
    int Sf = 0;        // key signature byte as read, 0..255
    int Mi = 0;        // 0 major, 1 minor
    quint32 SysExP = 0;

    bool isMeta() const { return Status == Midi::MetaEvent; }
    bool isSysEx() const { return Status == Midi::SysEx; }
};
