#pragma once

#include "platform/queue/MidiCodes.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One record of the song event table: a channel message, a System Exclusive message, a meta
// or text event of the file, or one of the program's own lyric, word-box and picture records.
struct SongEvent {
    // Status values with a meaning of their own besides MIDI's.
    static constexpr quint8 Deleted = 0x00; // taken out by the chase filter; never sent
    static constexpr quint8 Picture = 0x02; // picture event of an MP3 song's lyrics
    static constexpr quint8 SysEx = Midi::SysEx;
    static constexpr quint8 Meta = Midi::MetaEvent;
    // Meta types (Data1 of a Meta record) the program gives a meaning.
    static constexpr quint8 LyricType = Midi::MetaLyric;
    static constexpr quint8 MarkerType = Midi::MetaMarker;
    static constexpr quint8 WordBoxType = 10;

    qint32 Time = 0; // ms from the song start, StartOffset already taken off
    qint16 Bar = 0;
    qint16 Beat = 0;
    qint16 Tick = 0;
    quint8 Status = 0;
    quint8 Data1 = 0;
    quint8 Data2 = 0;
    quint8 Flag = 0;     // 1: the latest syllable placed, 2: the latest chord
    qint32 Line = 0;     // lyric line, or the marker number, tempo in bpm, key 0..11
    quint16 CharPos = 0; // 1-based position of a syllable in its line
    // A syllable opening a lyric line inside a line of the song's text: the line builder
    // broke the song's line there (a pause in the singing, a cut of a line grown too wide).
    bool ContinuesSongLine = false;
    qint32 Duration = 0; // ms to the next record of its kind (syllable, chord, melody note)
    quint32 SysExP = 0;  // the engine's reference to the System Exclusive data
    // Meta, lyric, word-box and picture records: the decoded text. System Exclusive records:
    // the message bytes after F0, one character per byte (see sysExBytes).
    QString Text;

    bool isNoteOn() const { return Midi::kindOf(Status) == Midi::NoteOn; }
    int channel() const { return Midi::channelOf(Status); }

    QByteArray sysExBytes() const { return Text.toLatin1(); }
    static QString textOfBytes(const QByteArray &bytes) { return QString::fromLatin1(bytes); }
};
