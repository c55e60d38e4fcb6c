/*
 * Decides what each record just appended to the event table becomes when its message is a meta
 * event or SysEx: a syllable placed in the lyric lines, a chord, a marker, a word-box row, a title
 * or a line of song information, or nothing. The table builder calls apply once per record; apply
 * clears DropRecord and the handlers set it through drop, which the builder honours by taking the
 * record off the count. The rules share the builder's BuildState and settings, so the source
 * track, display mode, ChordsInText and word-box rows persist across messages and chunks.
 * Placement goes through the lyric line builder, chords through the mixer services and markers
 * through the marker sink.
 */
#include "playback/builder/SongTextRules.h"

#include "core/ZelLocalize.h"
#include "core/ZelvioMod.h"

#include "core/neighbours/MixerServices.h"
#include "platform/queue/MidiCodes.h"
#include "playback/SongState.h"
#include "playback/builder/BuildSettings.h"
#include "playback/builder/BuildState.h"
#include "playback/builder/LyricLineBuilder.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/builder/MarkerSink.h"
#include "playback/builder/SongMessage.h"
#include "playback/builder/SongTextDecoding.h"
#include "playback/builder/TrackTables.h"

namespace {

// Word-box row codes read from SysEx byte 4: 1 carries a chord, 4 to 7 the text rows, and 8 is
// handled by applyWordBoxRowEnd.
constexpr int RowChord = 1;
constexpr int RowFirstText = 4;
constexpr int RowLastText = 7;
constexpr int RowEnd = 8;

// Until the first chunk is out, a marker's time still has StartOffset to come off: this is
// added as a mark (the builder takes it off after the first chunk).
constexpr qint64 PendingMarkerMark = 1'000'000'000;
// Before this time a word-box row can give the title.
constexpr qint32 TitleRowTime = 500;

// Separator of the song information lines.
const QString CrLf = QStringLiteral("\r\n");

// Trim as the song texts know it: blanks only.
QString trimBlanks(const QString &s)
{
    // Tabs stay: "  Am " becomes "Am".
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// Characters that open a line in the song's texts; applyText puts '<' in their place, the mark
// that the word-box rows also get when each opens a line.
bool isLineStartChar(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('|') ||
           c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char('<');
}

} // namespace

// Keeps the table in time order: a message earlier than the last record's time plus StartOffset
// gets that time. Example: last record at 4000, StartOffset 1000, message at 4500: appended at
// 5000.
qint32 appendMessage(SongTable &table, const SongMessage &m, quint32 sysExRef)
{
    qint32 time = m.Time;
    if (table.MsgCount > 0)
        time = std::max(time, table.at(table.MsgCount).Time + table.StartOffset);
    return table.AddMsg(time, m.Status, m.Data1, m.Data2, m.Bar, m.Beat, m.Tick, sysExRef);
}

SongTextRules::SongTextRules(SongState &song, BuildState &build, const BuildSettings &settings,
                             const TrackTables &tracks, Links links)
    : m_song(song), m_build(build), m_settings(settings), m_tracks(tracks),
      m_links(std::move(links))
{
}

SongEvent &SongTextRules::record(qint32 index)
{
    return m_song.Table.at(index);
}

void SongTextRules::drop()
{
    m_build.DropRecord = true;
}

// Cleared first, so a drop of the previous record never carries over.
void SongTextRules::apply(qint32 index, const SongMessage &m)
{
    m_build.DropRecord = false;
    if (m.isMeta())
        applyMeta(index, m);
    else if (m.isSysEx())
        applyWordBox(index, m);
    // Channel messages and other system messages stay as appended.
}

// Record fields take other meanings by type: Line holds the tempo in beats per minute or the key's
// tonic, CharPos the key's mode.
void SongTextRules::applyMeta(qint32 index, const SongMessage &m)
{
    SongEvent &r = record(index);
    switch (m.Data1) {
    case Midi::MetaSequencerSpecific:
        drop();
        return;
    case Midi::MetaTempo:
        r.Line = beatsPerMinute(m.Tempo);
        return;
    case Midi::MetaSmpteOffset:
    case Midi::MetaTimeSignature:
    case Midi::MetaCuePoint:
        return;
    case Midi::MetaKeySignature:
        // Sf is a signed byte: 253 stands for -3, three flats.
        r.Line = keyTonic(m.Sf > 127 ? m.Sf - 256 : m.Sf, m.Mi);
        r.CharPos = quint16(m.Mi);
        return;
    case Midi::MetaMarker:
        applyMarker(index, m);
        return;
    default:
        applyText(index, m);
    }
}

// Until a chord has come in a text event, a marker that is bracketed or starts with a chord root
// becomes a chord record: "[Am]" is kept as "Am" and parsed as "%Am". Each marker is also added to
// the marker list, its number going to Line and its low byte to Data2 (0 when AddMarker refuses).
void SongTextRules::applyMarker(qint32 index, const SongMessage &m)
{
    QString text = m.MsgText;
    MixerServices &mixer = m_links.mixer;
    if (!m_build.ChordsInText) {
        const bool bracketed =
            text.size() > 2 && text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
        if (bracketed)
            text = text.mid(1, text.size() - 2);
        if (bracketed || IsChordRoot(text)) {
            record(index).Data1 = Midi::MetaLyric;
            mixer.ParseChordSymbol(QLatin1Char('%') + text, index, m.Track);
            record(index).CharPos = quint16(mixer.ChordShift());
        }
    }
    SongEvent &r = record(index);
    r.Text = text;
    qint64 time = r.Time;
    // Before the output starts, markers after the first note carry PendingMarkerMark for the
    // builder to convert; markers before it get time 0.
    if (m_build.OutputPending)
        time = m_build.FirstNoteSeen ? r.Time + PendingMarkerMark : 0;
    const int n = m_links.markers.AddMarker(text, r.Bar, r.Beat, time, -1);
    r.Line = n;
    r.Data2 = quint8(n & 0xFF);
}

// Sorts a text, lyric or other meta event by its first characters: '@' lines go to the song
// information ("@T" also to the title), '%' lines are chords, and other texts of lyric events or
// of events after time 0 may become syllables. A result with a line ends as a lyric record; a text
// or lyric event without one keeps an empty Text; any other type is dropped and goes to the song
// information.
void SongTextRules::applyText(qint32 index, const SongMessage &m)
{
    QString text = m.MsgText;
    // Example: "[ Am ]" becomes "%Am", read as a chord below.
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
        text = QLatin1Char('%') + trimBlanks(text.mid(1, text.size() - 2));

    MixerServices &mixer = m_links.mixer;
    int line = 0;
    int column = 0;
    if (text.startsWith(QLatin1Char('@'))) {
        if (text.startsWith(QLatin1String("@T")))
            appendTitle(text.mid(2));
        appendInfoLine(text);
    } else if (text.startsWith(QLatin1Char('%'))) {
        text = mixer.ParseChordSymbol(text, index, m.Track);
        if (mixer.ChordMark() > 0) {
            line = mixer.ChordMark();
            column = mixer.ChordShift();
            m_build.ChordsInText = true;
        }
    } else if (m.Data1 == Midi::MetaLyric || record(index).Time + m_song.Table.StartOffset > 0) {
        // A text event at the very start of the file is a header, never a lyric; a lyric
        // event there is the first syllable.
        if (!text.isEmpty() && isLineStartChar(text[0]))
            text = QLatin1Char('<') + text.mid(1);
        else if (text.startsWith(QLatin1String(" /")) || text.startsWith(QLatin1String(", ")))
            text = QLatin1Char('<') + text.mid(2);

        // Only events of the chosen source type and track are placed here; when placeInLine
        // refuses (display mode 2) it has already dropped the record. Before this, "/Hello" became
        // "<Hello" and ", la" became "<la".
        const bool fromSource =
            m.Data1 == m_build.LyricSourceType && m.Track == m_build.LyricSourceTrack;
        if (fromSource) {
            if (!placeInLine(index, text, line, column))
                return;
        } else if (!m_build.ChordsInText && m.Data1 == Midi::MetaText &&
                   mixer.ChordType(text) != 0) {
            // A chord name in a text event, unless it looks like an ordinary word of a song
            // that has started singing without mixer.
            const bool likelyWord = text.size() != 14 && text.size() != 19 && m.Time >= 4000 &&
                                    mixer.SongChordCount() == 0 && m_song.MelodyNotesSeen;
            // A chord-like text from 4000 ms on, once melody notes were seen and no chord is
            // known, stays a word; texts of 14 or 19 characters are always parsed.
            if (!likelyWord) {
                text = mixer.ParseChordSymbol(QLatin1Char('%') + trimBlanks(text), index, m.Track);
                line = mixer.ChordMark();
                column = mixer.ChordShift();
            }
        }
        // More than 10 events of the message's own type on its own track.
        const bool manyEvents =
            (m.Data1 == Midi::MetaLyric && m_tracks.TrackLyricCount(m.Track) > 10) ||
            (m.Data1 == Midi::MetaText && m_tracks.TrackTextCount(m.Track) > 10);
        // Without a chosen source any such busy track is placed, as with the single text track
        // chooseLyricSource leaves unfiltered.
        if (m_build.LyricSourceTrack == -1 && line == 0 && manyEvents &&
            !placeInLine(index, text, line, column))
            return;
    }

    if (line > 0) {
        makeSyllable(index, text, line, column);
        return;
    }
    // A text or lyric event with no line stays in the table with an empty Text.
    if (m.Data1 == Midi::MetaText || m.Data1 == Midi::MetaLyric) {
        record(index).Text.clear();
        return;
    }
    // Other meta types, such as track names, leave the table and only add to the song information.
    drop();
    addSongInformation(m.Data1, m.Track, text);
}

QString SongTextRules::buildLine(qint32 index, const QString &text)
{
    // The line builder reads the caller's text from the record while it places it.
    record(index).Text = text;
    return m_links.lines.BuildLyricLines(text, index);
}

// Returns false only in display mode 2, where word boxes stand for the lyrics, after dropping the
// record. Otherwise text becomes the builder's version, and line is 0 when the builder placed
// nothing.
bool SongTextRules::placeInLine(qint32 index, QString &text, int &line, int &column)
{
    if (m_build.DisplayMode == 2) {
        drop();
        return false;
    }
    text = buildLine(index, text);
    line = m_links.lines.SyllableLine();
    column = m_links.lines.SyllableColumn();
    return true;
}

// Turns the record into a lyric event at the given line and 1-based column, whatever it was
// before: text event, marker or word box.
void SongTextRules::makeSyllable(qint32 index, const QString &text, int line, int column)
{
    SongEvent &r = record(index);
    r.Data1 = Midi::MetaLyric;
    r.Text = text;
    r.Line = line;
    r.CharPos = quint16(column);
}

// Strips one trailing line end and treats a lone control character as empty. Example: "My
// Song\r\n" as the track name of track 2 adds the MsgTrackName text, then "2: My Song".
void SongTextRules::addSongInformation(int type, int track, QString text)
{
    text = m_links.lines.CleanSyllable(text);
    if (text.endsWith(CrLf))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.size() == 1 && text[0].unicode() < 32)
        text.clear();
    if (text.isEmpty())
        return;
    if (!m_song.Mp3TagInfo.isEmpty())
        m_song.Mp3TagInfo += CrLf;
    if (type == Midi::MetaTrackName) {
        m_song.Mp3TagInfo += GetMessageText(MsgTrackName) + QString::number(track) +
                             QLatin1String(": ") + trimBlanks(text);
    } else if (type < 10) {
        m_song.Mp3TagInfo += trimBlanks(text);
    }
}

// Titles add up: "Song", then "Artist" gives "Song - Artist".
void SongTextRules::appendTitle(const QString &text)
{
    QString title = m_links.lyrics.lblTitolo();
    if (!title.isEmpty())
        title += QLatin1String(" - ");
    m_links.lyrics.setLblTitolo(title + text);
}

void SongTextRules::appendInfoLine(const QString &line)
{
    if (!m_song.Mp3TagInfo.isEmpty())
        m_song.Mp3TagInfo += CrLf;
    m_song.Mp3TagInfo += line;
}

// A SysEx that is not a word box is dropped, though appendSysExCopy may still add its copy. The
// record turns into a meta record with the row code in Data2: the chord row becomes a chord lyric
// in any mode, text rows and code 8 become word-box records, and other codes, or all of these in
// display mode 1, are dropped.
void SongTextRules::applyWordBox(qint32 index, const SongMessage &m)
{
    if (!isWordBox(m.Buffer)) {
        drop();
        return;
    }
    // Byte 4 after F0 is the row code; isWordBox has made sure there are at least 5 bytes.
    const int rowCode = quint8(m.Buffer[4]);
    SongEvent &r = record(index);
    r.Status = SongEvent::Meta;
    r.Data2 = quint8(rowCode);
    const QString text = wordBoxText(m.Buffer);

    if (rowCode == RowChord) {
        MixerServices &mixer = m_links.mixer;
        const QString chord = mixer.ParseChordSymbol(QLatin1Char('%') + text, index, m.Track);
        SongEvent &c = record(index);
        c.Data1 = Midi::MetaLyric;
        c.Text = chord;
        c.Line = mixer.ChordMark();
        c.CharPos = quint16(mixer.ChordShift());
        m_build.ChordsInText = true;
        return;
    }
    if (rowCode < RowFirstText || rowCode > RowEnd || m_build.DisplayMode == 1) {
        drop();
        return;
    }
    r.Data1 = SongEvent::WordBoxType;
    if (rowCode == RowEnd)
        applyWordBoxRowEnd(index, m);
    else
        applyWordBoxRow(index, rowCode, text);
}

// Mode 0 keeps the record only once a word-box line was collected. Trace for mode 2: text rows 4
// and 5 store parts 1 and 2, row 4 having set WordBoxRow to 0; the first row end shows part 1 as a
// new line ('<'), the second part 2; a fifth end after row 4 is dropped.
void SongTextRules::applyWordBoxRowEnd(qint32 index, const SongMessage &m)
{
    if (m_build.DisplayMode == 0) {
        if (m_song.WordBoxLineCount() == 0)
            drop();
        return;
    }
    if (m_build.DisplayMode != 2)
        return;
    // Word boxes shown as lyrics: each row becomes a line when its singing begins.
    if (m_song.LyricTrack == -1)
        m_song.LyricTrack = m.Track;
    ++m_build.WordBoxRow;
    if (m_build.WordBoxRow >= 5) {
        drop();
        return;
    }
    const QString text =
        buildLine(index, QLatin1Char('<') + m_build.WordBoxParts[size_t(m_build.WordBoxRow)]);
    if (m_links.lines.SyllableLine() > 0)
        makeSyllable(index, text, m_links.lines.SyllableLine(), m_links.lines.SyllableColumn());
    else
        drop();
}

// A text row also gives the title: before 500 ms when it starts with '(' or no title exists yet,
// and at any time when it starts with "DURATA " or a quotation mark.
void SongTextRules::applyWordBoxRow(qint32 index, int rowCode, QString text)
{
    text = m_links.lines.TogliInterrogativi(trimBlanks(text));
    SongEvent &r = record(index);
    r.Text = text;
    if (!text.isEmpty()) {
        const bool early =
            (text.startsWith(QLatin1Char('(')) || m_links.lyrics.lblTitolo().isEmpty()) &&
            r.Time < TitleRowTime;
        if (early || text.startsWith(QLatin1String("DURATA ")) || text.startsWith(QLatin1Char('"')))
            appendTitle(text);
    }
    // Channel headers are kept out: mode 0 takes back the appended line and drops the record, mode
    // 2 stores the part empty.
    const bool header = isChannelHeader(text);
    if (m_build.DisplayMode == 0) {
        if (!text.isEmpty())
            m_song.WordBoxLines.append(text);
        if (header) {
            m_song.WordBoxLines.removeLast();
            drop();
        }
    } else if (m_build.DisplayMode == 2) {
        if (rowCode == RowFirstText)
            m_build.WordBoxRow = 0;
        // Rows 4..7 go to parts 1..4, which the row-end messages show in turn.
        m_build.WordBoxParts[size_t(rowCode - 3)] = header ? QString() : text;
    }
}

// Runs after apply and after any drop; the copy is another record with SysExP as its reference:
// word boxes only with SysExWBOut, other SysEx only with SysExOut, the latter with its bytes as
// text.
void SongTextRules::appendSysExCopy(const SongMessage &m)
{
    if (!m.isSysEx())
        return;
    if (isWordBox(m.Buffer)) {
        if (m_settings.SysExWBOut)
            appendMessage(m_song.Table, m, m.SysExP);
        return;
    }
    if (m_settings.SysExOut) {
        const qint32 k = appendMessage(m_song.Table, m, m.SysExP);
        record(k).Text = SongEvent::textOfBytes(m.Buffer);
    }
}

bool SongTextRules::isWordBox(const QByteArray &buffer)
{
    // At least 5 bytes after F0, with '$' at byte 2.
    return buffer.size() >= 5 && buffer[2] == '$';
}

// The text runs from byte 5 to the first line feed, else to the first F7, else to the end:
// "Hello\nxx" from byte 5 gives "Hello".
QString SongTextRules::wordBoxText(const QByteArray &buffer)
{
    constexpr qsizetype TextStart = 5; // the sixth byte
    if (buffer.size() <= TextStart)
        return QString();
    qsizetype end = buffer.indexOf('\n', TextStart);
    if (end < 0)
        end = buffer.indexOf('\xF7', TextStart);
    if (end < 0)
        end = buffer.size();
    return decodeSongText(buffer.mid(TextStart, end - TextStart));
}

// 60,000,000 microseconds per minute over microseconds per quarter, rounded half to even; a tempo
// of 0 or less counts as 500,000 (120). Example: 700,000 gives 85 rest 500,000, more than half, so
// 86; 960,000 gives exactly 62.5 and stays 62.
qint32 SongTextRules::beatsPerMinute(qint32 tempo)
{
    constexpr qint64 MicrosPerMinute = 60'000'000;
    const qint64 t = tempo > 0 ? tempo : 500'000;
    const qint64 q = MicrosPerMinute / t;
    const qint64 rest = MicrosPerMinute % t;
    if (2 * rest > t || (2 * rest == t && q % 2 == 1))
        return qint32(q + 1);
    return qint32(q);
}

int SongTextRules::keyTonic(int sf, int mi)
{
    // Each sharp moves the major tonic a fifth up (7 semitones); the minor lies 9 above.
    const int tonic = (7 * sf + (mi ? 9 : 0)) % 12;
    // Example: three flats, major: -21 % 12 is -9, plus 12 gives 3; no sharps, minor, gives 9.
    return tonic < 0 ? tonic + 12 : tonic;
}

// "CANALE " at the start in any case, or "CH" with '.' or ':' in the first 8 characters, or a
// blank as the third character: "Ch.10" and "CH 2" qualify, "CHORUS" does not.
bool SongTextRules::isChannelHeader(const QString &text)
{
    const QString upper = text.toUpper();
    if (upper.startsWith(QLatin1String("CANALE ")))
        return true;
    if (!upper.startsWith(QLatin1String("CH")))
        return false;
    const QString head = text.left(8);
    return head.contains(QLatin1Char('.')) || head.contains(QLatin1Char(':')) ||
           (text.size() >= 3 && text[2] == QLatin1Char(' '));
}
