#pragma once

#include "platform/midifile/MidiFileApi.h"

#include <QString>

// The player's MIDI file reader over the engine: `Action` 1 opens `FileName` and reports the
// header values, `MessageNumber` decodes one message into the properties below, `Action` 2
// closes. Failures are reported only through `Errore`. Texts and System Exclusive bytes come
// as 8-bit characters (Latin-1, one character per byte), so their codes are the bytes.
class MidiFile {
public:
    // `headerCopy` receives the header after every open and `maxBeat` is raised to the largest
    // `Beat` decoded: the player's program-wide copies. Other readers pass neither.
    explicit MidiFile(MidiFileHeader *headerCopy = nullptr, qint16 *maxBeat = nullptr);

    // Settings passed to the engine at open: VolumeExpand (accepted, no effect) and the
    // 0-based vocalist channel whose soft notes make `Vocalist` true.
    void setVolumeExpand(bool on) { m_volumeExpand = on; }
    void setVocalistChannel(int channel) { m_vocalistChannel = channel; }

    // Open result: 0, an engine warning 2..999 or failure code, 1085 (no messages) or 1086
    // (the file could not be read).
    qint16 Errore() const { return m_errore; }
    // The engine's own result of the last open (a MidiFileCode): the cause behind Errore.
    qint32 openResult() const { return m_openResult; }

    void setAction(qint16 action);

    // Action 1 in two halves, for a caller that reads the file on another thread: the engine's
    // open of FileName (the reader itself is left as it is), then its result taken in.
    struct Opened {
        qint32 result = 0;
        MidiFileHeader header{};
    };
    Opened openInEngine() const;
    void takeOpened(const Opened &opened);

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }

    // Writing it reads and decodes message `number` (1..MessageCount).
    qint32 MessageNumber() const { return m_messageNumber; }
    void setMessageNumber(qint32 number);

    // Header values of the last open.
    qint32 MessageCount() const { return m_messageCount; }
    void setMessageCount(qint32 v) { m_messageCount = v; }
    qint16 NumberOfTracks() const { return m_numberOfTracks; }
    void setNumberOfTracks(qint16 v) { m_numberOfTracks = v; }
    qint16 Formato() const { return m_formato; }
    void setFormato(qint16 v) { m_formato = v; }
    qint16 LyricsTrack() const { return m_lyricsTrack; }
    void setLyricsTrack(qint16 v) { m_lyricsTrack = v; }
    qint16 NrWBox() const { return m_nrWBox; }
    bool Vocalist() const { return m_vocalist; }

    // The current message.
    qint16 Tick() const { return m_tick; }
    qint16 Beat() const { return m_beat; }
    qint16 Bar() const { return m_bar; }
    qint16 Track() const { return m_track; }
    void setTrack(qint16 v) { m_track = v; }
    qint16 TrackNumber() const { return m_trackNumber; }
    void setTrackNumber(qint16 v) { m_trackNumber = v; }
    qint32 Time() const { return m_time; }
    void setTime(qint32 v) { m_time = v; }
    quint8 Message() const { return m_message; }
    void setMessage(quint8 v) { m_message = v; }
    quint8 Data1() const { return m_data1; }
    void setData1(quint8 v) { m_data1 = v; }
    quint8 Data2() const { return m_data2; }
    void setData2(quint8 v) { m_data2 = v; }
    QString MsgText() const { return m_msgText; }
    void setMsgText(const QString &v) { m_msgText = v; }
    QString Buffer() const { return m_buffer; }
    void setBuffer(const QString &v) { m_buffer = v; }
    qint32 SysExP() const { return m_sysExP; }

    // Microseconds per quarter: the header's at open, then each tempo message's.
    qint32 Tempo() const { return m_tempo; }
    void setTempo(qint32 v) { m_tempo = v; }
    // Key signature of the last key-signature message: sharps/flats byte 0..255, 0 major/1 minor.
    qint16 Sf() const { return m_sf; }
    void setSf(qint16 v) { m_sf = v; }
    qint16 Mi() const { return m_mi; }
    void setMi(qint16 v) { m_mi = v; }
    qint32 Ticks() const { return m_ticks; }
    void setTicks(qint32 v) { m_ticks = v; }

    const MidiFileHeader &header() const { return m_header; }
    qint16 textLength() const { return m_textLength; }

private:
    void open();
    void decode(const MidiFileMessage &record);

    MidiFileHeader *m_headerCopy;
    qint16 *m_maxBeat;
    bool m_volumeExpand = false;
    int m_vocalistChannel = 14; // the VocalistChannel setting's default (15, 1-based)

    MidiFileHeader m_header;
    qint16 m_errore = 0;
    qint32 m_openResult = 0;
    QString m_fileName;
    qint32 m_messageNumber = 0;
    qint32 m_messageCount = 0;
    qint16 m_numberOfTracks = 0;
    qint16 m_formato = 0;
    qint16 m_lyricsTrack = 0;
    qint16 m_nrWBox = 0;
    bool m_vocalist = false;

    qint16 m_tick = 0;
    qint16 m_beat = 0;
    qint16 m_bar = 0;
    qint16 m_track = 0;
    qint16 m_trackNumber = 0;
    qint32 m_time = 0;
    quint8 m_message = 0;
    quint8 m_data1 = 0;
    quint8 m_data2 = 0;
    QString m_msgText;
    QString m_buffer;
    qint32 m_sysExP = 0;
    qint16 m_textLength = 0;
    qint32 m_tempo = 0;
    qint16 m_sf = 0;
    qint16 m_mi = 0;
    qint32 m_ticks = 0;
};
