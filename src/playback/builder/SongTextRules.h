#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class MixerServices;
class LyricLineBuilder;
class LyricsDisplay;
class MarkerSink;
class SongTable;
struct BuildSettings;
struct BuildState;
struct SongEvent;
struct SongMessage;
struct SongState;
struct TrackTables;

// Appends the record of a file message. Its time is never below the record before it: the
// line builder moves a syllable 1 ms later when it shares its time with the one before, and
// the searches by time need the table in order.
qint32 appendMessage(SongTable &table, const SongMessage &m, quint32 sysExRef);

// The song text conventions: what each message just appended to the event table becomes
// (lyric syllable, chord, marker, word-box row, tempo, key, title or song information), which
// texts feed the lyric lines, and which records are taken back out.
class SongTextRules {
public:
    struct Links {
        LyricLineBuilder &lines;
        MarkerSink &markers;
        LyricsDisplay &lyrics;
        MixerServices &mixer;
    };

    SongTextRules(SongState &song, BuildState &build, const BuildSettings &settings,
                  const TrackTables &tracks, Links links);

    // Applies the rules to record `index`, just appended for message `m`; sets DropRecord
    // when the record is to be taken back.
    void apply(qint32 index, const SongMessage &m);
    // After the drop step: the System Exclusive copy that the output sends.
    void appendSysExCopy(const SongMessage &m);

    // A word-box message: "$" as third byte, with a row code (fifth byte).
    static bool isWordBox(const QByteArray &buffer);
    // Its text: from the sixth byte up to the first LF, else the first F7, else the end.
    static QString wordBoxText(const QByteArray &buffer);
    // 60,000,000 / tempo to the nearest (halves to even); tempo 0 is taken as 120 bpm.
    static qint32 beatsPerMinute(qint32 tempo);
    // The key's tonic 0..11 (C = 0) from the signed sharps/flats and the mode.
    static int keyTonic(int sf, int mi);
    // A word-box row naming a channel ("CANALE 1", "CH.1", "Ch 1").
    static bool isChannelHeader(const QString &text);

    static constexpr int MsgTrackName = 697;

private:
    SongEvent &record(qint32 index);
    void drop();
    void applyMeta(qint32 index, const SongMessage &m);
    void applyMarker(qint32 index, const SongMessage &m);
    void applyText(qint32 index, const SongMessage &m);
    void applyWordBox(qint32 index, const SongMessage &m);
    void applyWordBoxRow(qint32 index, int rowCode, QString text);
    void applyWordBoxRowEnd(qint32 index, const SongMessage &m);
    QString buildLine(qint32 index, const QString &text);
    // Places a text event in the lyric lines, giving its new text, line and column; false
    // when only word boxes show, and the event is dropped.
    bool placeInLine(qint32 index, QString &text, int &line, int &column);
    void makeSyllable(qint32 index, const QString &text, int line, int column);
    void addSongInformation(int type, int track, QString text);
    void appendTitle(const QString &text);
    void appendInfoLine(const QString &line);

    SongState &m_song;
    BuildState &m_build;
    const BuildSettings &m_settings;
    const TrackTables &m_tracks;
    Links m_links;
};
