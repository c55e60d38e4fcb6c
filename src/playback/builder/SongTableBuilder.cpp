/*
 * Turns the open song file into the song event table in timed steps. BuildSongEventTable resets
 * the song flags and the output, and each later step runs from the 0 ms step timer under the phase
 * in m_phase. Prepare clears the table, picks the lyric source track and the display mode from the
 * header's per-track text and lyric tables, then reads the first chunk. Each read appends a record
 * per message, times the melody notes and passes the message to the text rules, yielding every
 * YieldEvery messages. At each chunk end the new records are compacted and either start the output
 * (first time) or go to the running output, and the chunk limit doubles. InterruptAll is tested
 * around every stage: abort leaves LoadingControls false and the phase Idle, while endBuild sets
 * the length displays, the marker list and TableComplete.
 */
#include "playback/builder/SongTableBuilder.h"

#include "core/ZelLocalize.h"
#include "core/ZelvioMod.h"
#include "core/neighbours/MixerServices.h"
#include "platform/queue/Clock.h"
#include "platform/queue/MidiCodes.h"
#include "playback/MidiFile.h"
#include "playback/SongState.h"
#include "playback/builder/LyricLineBuilder.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/builder/MarkerSink.h"
#include "playback/builder/PlayerView.h"
#include "playback/builder/SongMessage.h"
#include "playback/builder/SongOutput.h"
#include "playback/builder/SongTextDecoding.h"
#include "playback/builder/TempoScaledDeadline.h"
#include "playback/timers/TimerHost.h"

#include <cmath>

namespace {

// A marker read before the first chunk was out carries this mark until StartOffset is known.
constexpr qint64 PendingMarkerMark = 1'000'000'000;
// The scan stop when scan mode is off: 99999 s lies beyond MaxMessageTime (9,999,999 ms, about
// 10,000 s), so no accepted message time reaches it.
constexpr qint32 NoScanStop = 99999; // s
// Thresholds of chooseLyricSource and chooseDisplayMode: a lyric track must hold more than 200
// characters, a text track more than 300, and either one more than 10 events.
constexpr int LyricSourceMinSize = 200;
constexpr int TextSourceMinSize = 300;
constexpr int SourceMinEvents = 10;
constexpr int WholeLyricLineChars = 9; // average characters above which events are lines
// The same for text events: 1300 characters in 100 events average 13, above 12, and mark the track
// as whole lines.
constexpr int WholeTextLineChars = 12;

// Copies the header's per-track counts and sizes of text and lyric events for tracks 1..MaxTrack,
// the tables the builder and the rules read.
TrackTables trackTablesOf(const MidiFileHeader &header)
{
    TrackTables t;
    for (int track = 1; track <= TrackTables::MaxTrack; ++track) {
        t.TextCount[size_t(track)] = header.table(MidiFileHeader::TrackTextCount, track);
        t.LyricCount[size_t(track)] = header.table(MidiFileHeader::TrackLyricCount, track);
        t.TextSize[size_t(track)] = header.table(MidiFileHeader::TrackTextSize, track);
        t.LyricSize[size_t(track)] = header.table(MidiFileHeader::TrackLyricSize, track);
    }
    return t;
}

// The time displays show minutes and seconds.
QString minutesAndSeconds(qint32 ms)
{
    // FormatTime takes seconds; only its first five characters are shown.
    return FormatTime(float(ms) / 1000.0f).left(5);
}

} // namespace

// The rules hold the song state, the build state, the current settings and the track tables by
// reference, so they see each change that prepare and readChunk make. TimerQueue leads to
// BuildSongEventTable, the step timer to runStep.
SongTableBuilder::SongTableBuilder(SongState &song, MidiFile &reader, const MidiFileHeader &header,
                                   TimerHost &timers, const Clock &clock, Links links)
    : m_song(song), m_reader(reader), m_header(header), m_clock(clock), m_links(links),
      m_rules(song, m_build, m_settings, m_tracks,
              {links.lines, links.markers, links.lyrics, links.mixer}),
      m_timerQueue(timers.createTimer(true, [this] { TimerQueue_Timer(); })),
      m_stepTimer(timers.createTimer(true, [this] { runStep(); }))
{
}

SongTableBuilder::~SongTableBuilder() = default;

void SongTableBuilder::TimerQueue_Timer()
{
    m_timerQueue->stop();
    BuildSongEventTable();
}

// Only takes the settings and resets the song flags and the output; all reading follows in later
// steps, starting with Prepare. LoadingControls stays true until endBuild or abort.
void SongTableBuilder::BuildSongEventTable()
{
    m_stepTimer->stop(); // a build still running for an earlier song ends here
    // Settings given during a build apply to the next one only, since the rules read m_settings.
    m_settings = m_nextSettings;
    m_song.LoadingControls = true;
    m_song.TableComplete = false;
    m_song.LyricAmount = 0;
    // Fixed here for the whole build: readChunk reads up to this message number.
    m_song.SongMessageCount = m_reader.MessageCount();
    m_links.output.ResetOutput();
    yieldTo(Phase::Prepare);
}

// Every step ends by arming the 0 ms step timer, so the event loop runs before the next phase.
void SongTableBuilder::yieldTo(Phase next)
{
    m_phase = next;
    m_stepTimer->start(0);
}

// Idle ignores a step timer shot left over after abort or endBuild.
void SongTableBuilder::runStep()
{
    switch (m_phase) {
    case Phase::Prepare:
        prepare();
        break;
    case Phase::ReadChunk:
        readChunk();
        break;
    case Phase::NextChunk:
        if (m_song.InterruptAll)
            return abort();
        // Example: a limit of 5000 ms becomes 10,000, then 20,000; a message past the limit stays
        // unread until a limit covers it.
        m_build.ChunkLimit *= 2;
        readChunk();
        break;
    case Phase::Idle:
        break;
    }
}

// Stopping TimerQueue drops a build that was armed but not begun; a running build is aborted at
// once instead of at its next InterruptAll test.
void SongTableBuilder::cancel()
{
    m_timerQueue->stop();
    if (isBuilding())
        abort();
}

// The table keeps what was read so far and TableComplete stays false; stopping the step timer
// keeps an armed step from running.
void SongTableBuilder::abort()
{
    m_song.LoadingControls = false;
    m_phase = Phase::Idle;
    m_stepTimer->stop();
}

// A time delayMs ahead on the heard clock, scaled by the song's tempo percentage.
qint64 SongTableBuilder::deadline(qint64 delayMs) const
{
    return TempoScaledDeadline(delayMs, m_song.TempoPercent, m_clock);
}

void SongTableBuilder::prepare()
{
    if (m_song.InterruptAll)
        return abort();
    SongTable &table = m_song.Table;
    table.ClearMsgTable(m_song.SongMessageCount + SpareRecords);
    table.Rules = m_settings.leadInRules();
    m_song.ScanStopTime = m_settings.ScanMode ? m_settings.ScanTime : NoScanStop;
    m_song.LyricTrack = -1;
    table.StartOffset = 0;
    // The read position, chunk limit, word-box rows and output flags start over for each song.
    m_build = BuildState{};
    m_build.DisplayMode = m_settings.DefaultLyric;
    m_tracks = trackTablesOf(m_header);
    m_links.lines.useSettings(m_settings.Lines);
    // The source must come first: the display mode weighs LyricAmount, which chooseLyricSource
    // sets, against the word-box count.
    chooseLyricSource();
    chooseDisplayMode();
    m_phase = Phase::ReadChunk;
    readChunk();
}

// A header naming a lyrics track decides at once: its lyric events when they are larger than its
// text events, otherwise its text events, with LyricAmount holding the event count. Otherwise
// LyricAmount ends as the largest qualifying size, and that track becomes the source only with
// FilterLyrics, so that the rules place no other track's texts.
void SongTableBuilder::chooseLyricSource()
{
    PlayerView &player = m_links.player;
    const int headerTrack = m_header.lyricsTrack;
    if (headerTrack > 0) {
        const int k = headerTrack;
        m_build.LyricSourceTrack = k;
        if (m_tracks.TrackLyricSize(k) > m_tracks.TrackTextSize(k)) {
            m_build.LyricSourceType = SongEvent::LyricType;
            m_song.LyricAmount = m_tracks.TrackLyricCount(k);
        } else {
            // 1 is the meta type of text events; the rules compare it with each message's Data1.
            m_build.LyricSourceType = 1;
            m_song.LyricAmount = m_tracks.TrackTextCount(k);
        }
        player.appendSongStatus(GetMessageText(MsgLyricSource) + QString::number(k) +
                                GetMessageText(MsgLyricSourceType) +
                                QString::number(m_build.LyricSourceType) + QLatin1String(") "));
    } else {
        // Tracks past MaxTrack have no entries in the track tables.
        const int lastTrack = std::min(int(m_reader.NumberOfTracks()), TrackTables::MaxTrack);
        // Lyric events: the track with the most lyric text, when it has enough of it.
        for (int t = 1; t <= lastTrack; ++t) {
            const qint32 size = m_tracks.TrackLyricSize(t);
            const qint32 count = m_tracks.TrackLyricCount(t);
            // Example: 1200 characters in 100 lyric events pass (above 200 and above 10 events);
            // averaging 12 characters, above 9, they make the track LyricTrack, the whole-line
            // track.
            if (size <= LyricSourceMinSize || count <= SourceMinEvents ||
                size <= m_song.LyricAmount)
                continue;
            m_song.LyricAmount = size;
            if (m_settings.FilterLyrics) {
                m_build.LyricSourceTrack = t;
                m_build.LyricSourceType = SongEvent::LyricType;
                // A larger track found later clears a LyricTrack that a smaller one set.
                m_song.LyricTrack = -1;
            }
            if (size / count > WholeLyricLineChars)
                m_song.LyricTrack = t;
        }
        // Text events, when no lyric events were chosen. A single text track needs no filter.
        if (m_build.LyricSourceTrack == -1) {
            int qualifying = 0;
            for (int t = 1; t <= lastTrack; ++t) {
                const qint32 size = m_tracks.TrackTextSize(t);
                const qint32 count = m_tracks.TrackTextCount(t);
                if (size <= TextSourceMinSize || count <= SourceMinEvents)
                    continue;
                ++qualifying;
                if (size <= m_song.LyricAmount)
                    continue;
                m_song.LyricAmount = size;
                if (m_settings.FilterLyrics) {
                    m_build.LyricSourceTrack = t;
                    m_build.LyricSourceType = 1;
                    m_song.LyricTrack = -1;
                }
                if (size / count > WholeTextLineChars)
                    m_song.LyricTrack = t;
            }
            // With fewer than two qualifying text tracks the source is cleared, so the rules place
            // texts of any track with more than 10 events of their type.
            if (qualifying < 2) {
                m_build.LyricSourceTrack = -1;
                m_build.LyricSourceType = -1;
            }
        }
        // The status tells whether a whole-line track was found or only that lyrics exist.
        if (m_song.LyricTrack >= 0) {
            player.appendSongStatus(GetMessageText(MsgLyricSource) +
                                    QString::number(m_song.LyricTrack) +
                                    GetMessageText(MsgWholeLines));
        } else if (m_song.LyricAmount > 0) {
            player.appendSongStatus(GetMessageText(MsgLyricsFound));
        }
    }
    if (m_reader.NrWBox() > 0) {
        player.appendSongStatus(GetMessageText(MsgWordBoxes) + QString::number(m_reader.NrWBox()) +
                                QLatin1Char(' '));
    }
}

// Mode 1 drops the word-box text rows, mode 2 shows word boxes as lyrics and drops placed lyric
// events, and mode 0 collects the word-box lines. Example: mode 0 with 12 word boxes and 150 lyric
// characters switches to 2; with 5 boxes and 800 characters to 1. Mode 2 gives way to lyrics only
// with fewer than 20 word boxes.
void SongTableBuilder::chooseDisplayMode()
{
    m_build.WordBoxes = m_reader.NrWBox();
    int &mode = m_build.DisplayMode;
    int &amount = m_song.LyricAmount;
    if (mode == 0 || mode == 1) {
        if (m_build.WordBoxes > 9 && amount <= LyricSourceMinSize) {
            amount = 0;
            mode = 2;
        } else if (m_build.WordBoxes <= 9 && amount > LyricSourceMinSize) {
            m_build.WordBoxes = 0;
            mode = 1;
        }
    } else if (mode == 2) {
        if (amount > LyricSourceMinSize && m_build.WordBoxes < 20) {
            m_build.WordBoxes = 0;
            mode = 1;
        } else if (amount <= LyricSourceMinSize && m_build.WordBoxes > 19) {
            amount = 0;
        }
    }
}

// Reads the fields of the message setMessageNumber selected; a text only for meta events and bytes
// only for SysEx.
SongMessage SongTableBuilder::readMessage() const
{
    SongMessage m;
    m.Time = m_reader.Time();
    m.Track = m_reader.Track();
    m.Status = m_reader.Message();
    m.Data1 = m_reader.Data1();
    m.Data2 = m_reader.Data2();
    m.Bar = m_reader.Bar();
    m.Beat = m_reader.Beat();
    m.Tick = m_reader.Tick();
    if (m.isMeta()) {
        // The reader hands texts over byte for byte; they are decoded once, here.
        m.MsgText = decodeSongText(m_reader.MsgText().toLatin1());
        m.Tempo = m_reader.Tempo();
        m.Sf = m_reader.Sf();
        m.Mi = m_reader.Mi();
    } else if (m.isSysEx()) {
        m.Buffer = m_reader.Buffer().toLatin1();
        m.SysExP = quint32(m_reader.SysExP());
    }
    return m;
}

// Goes on from b.i, which persists across steps. The loop ends at the file end, at a message past
// ChunkLimit or after YieldEvery messages; only the first two lead to chunkEnd, a yield resumes
// here in the next step.
void SongTableBuilder::readChunk()
{
    SongTable &table = m_song.Table;
    BuildState &b = m_build;
    while (b.i <= m_song.SongMessageCount) {
        if (m_song.InterruptAll)
            return abort();
        m_reader.setMessageNumber(b.i);
        if (m_song.InterruptAll)
            return abort();
        SongMessage m = readMessage();
        b.LastBar = m.Bar;
        b.LastBeat = m.Beat;
        // With SkipData a gap of more than 30 s ends the reading as though the file ended.
        // Example: last time 40,000 ms, next 75,000 ms, gap 35,000.
        if (m_settings.SkipData && m.Time - b.LastTime > SkippedGap) {
            b.i = m_song.SongMessageCount + 1;
            break;
        }
        if (m.Time > MaxMessageTime || m.Time < 0) {
            m.Time = b.LastTime;
            m_links.player.setLblErrore(QStringLiteral("!"));
        }
        // Cue points leave LastTime alone, so their times play no part in the gap test or in
        // replacing bad times.
        if (!(m.isMeta() && m.Data1 == Midi::MetaCuePoint))
            b.LastTime = m.Time;
        if (m.Time > b.ChunkLimit)
            break; // read again in the next chunk

        // Appended without a SysEx reference; appendSysExCopy adds any SysEx copy as a record of
        // its own.
        const qint32 index = appendMessage(table, m, 0);
        const SongEvent &r = table.at(index);
        // Note number above 0 and velocity above 2: near-silent note-ons never count as the first
        // note that starts the output.
        if (!b.FirstNoteSeen && r.isNoteOn() && r.Data1 > 0 && r.Data2 > 2)
            b.FirstNoteSeen = true;
        noteMelody(index, m);
        m_rules.apply(index, m);
        // A dropped record is always the one just appended, so lowering the count removes it; the
        // SysEx copy below may then take its slot.
        if (b.DropRecord)
            --table.MsgCount;
        m_rules.appendSysExCopy(m);

        // Taken before the increment: the step yields after each message whose number is a
        // multiple of 10, and the next step goes on with the following one.
        const bool yield = b.i % YieldEvery == 0;
        ++b.i;
        if (yield)
            return yieldTo(Phase::ReadChunk);
    }
    chunkEnd();
}

// Gives each melody note-on (on SongMelodyChannel) the time to the next one as its Duration, and
// starts the singing countdown at the first, with record 0 holding the delay to it. Velocity 0
// note-ons count for nothing. Example: melody notes at 3200 and 3700 ms give the first a Duration
// of 500 when the second is read.
void SongTableBuilder::noteMelody(qint32 index, const SongMessage &m)
{
    if (m.Status != Midi::NoteOn + m_settings.SongMelodyChannel)
        return;
    // Set even by velocity 0; the rules use it to tell a chord name from a sung word.
    m_song.MelodyNotesSeen = true;
    SongTable &table = m_song.Table;
    SongEvent &last = table.at(m_song.LastMelodyIndex);
    if (last.Duration != 0 || m.Data2 == 0)
        return;
    const qint32 time = table.at(index).Time;
    if (m_song.LastMelodyIndex == 0) {
        // The first melody note starts the countdown to the singing.
        SongEvent &sentinel = table.at(0);
        // Before the output starts, the delay counts from the song's start: a first melody note at
        // 3200 ms sets the sentinel's Duration to 3200 and SongTime 3200 ms ahead, scaled by
        // tempo.
        if (m_build.OutputPending) {
            m_song.SongTime = deadline(time);
            sentinel.Duration = time;
        } else {
            // Once playing, the delay counts from the current lyric record's time, or from 0 when
            // there is none.
            const qint32 current = m_song.CurrentLyricIndex;
            sentinel.Duration = current > 0 ? time - table.at(current).Time : time;
            m_song.SongTime = deadline(sentinel.Duration);
        }
    } else {
        last.Duration = time - last.Time;
    }
    m_song.LastMelodyIndex = index;
}

// After each chunk: compacts from the first record not yet handed out, refreshes the lyric rows
// and chord labels, then starts or feeds the output.
void SongTableBuilder::chunkEnd()
{
    SongTable &table = m_song.Table;
    BuildState &b = m_build;
    if (m_song.InterruptAll)
        return abort();
    if (b.FirstNoteSeen) {
        // CompactingTable stays set while SeekMsgTable runs; when it returns true the countdown is
        // taken again from the sentinel's Duration.
        m_song.CompactingTable = true;
        if (table.SeekMsgTable(b.FirstNewRecord))
            m_song.SongTime = deadline(table.at(0).Duration);
        m_song.CompactingTable = false;
    }
    if (m_song.InterruptAll)
        return abort();
    m_song.Seeking = true;
    m_song.LastSliderPercent = 0;
    if (m_links.lines.LyricLineCount() > 0)
        m_links.lyrics.StartLyric(1);
    if (m_links.mixer.SongChordCount() > 0)
        m_links.lyrics.StartLyricA();
    if (m_song.InterruptAll)
        return abort();

    // Also true when SkipData ended the reading.
    const bool wholeFileRead = b.i > m_song.SongMessageCount;
    bool outputStarted = false;
    // A song without an audible note still plays its length, so that it ends like any other.
    if (b.OutputPending && (b.FirstNoteSeen || wholeFileRead)) {
        startOutput();
        outputStarted = true;
    } else if (b.FirstNoteSeen) {
        // With TurboStart, FindLastNoteMsg runs once the whole file is read.
        if (m_settings.TurboStart && wholeFileRead)
            table.FindLastNoteMsg();
        if (b.FirstNewRecord <= table.MsgCount) {
            // Only records appended since the last hand-over go to the running output (mode -1);
            // FirstNewRecord then moves past them.
            m_links.output.OutputSong(b.FirstNewRecord, 0, 0, -1);
            b.FirstNewRecord = table.MsgCount + 1;
        }
    }
    // After the output starts one more step always follows, even with the whole file read; it
    // reads nothing, reaches chunkEnd again and, the file being read, ends the build.
    if (outputStarted || !wholeFileRead)
        return yieldTo(Phase::NextChunk);
    endBuild();
}

// Runs once per build, at the first chunk end with a note or at the end of a file without one.
void SongTableBuilder::startOutput()
{
    SongTable &table = m_song.Table;
    // Markers read before now still carry the mark of a start offset to come.
    MarkerSink &markers = m_links.markers;
    // Example: a marker at 7000 ms read before the first chunk was out holds 1,000,007,000; with
    // StartOffset 2000 it becomes 5000. Results below 0 become 0.
    for (int k = 1; k <= markers.MarkerCount(); ++k) {
        const qint64 time = markers.MarkerAt(k).time;
        if (time >= PendingMarkerMark)
            markers.SetMarkerTime(
                k, std::max<qint64>(time - table.StartOffset - PendingMarkerMark, 0));
    }
    // Mode 2000 is not negative, so the output starts at record 1, with the pump from record 1
    // too.
    m_song.PumpIndex = 1;
    m_links.output.OutputSong(1, 0, 0, 2000);
    m_build.OutputPending = false;
    // Records from here on go out at later chunk ends.
    m_build.FirstNewRecord = table.MsgCount + 1;
}

void SongTableBuilder::endBuild()
{
    // LastMsgTime rounded to whole milliseconds.
    m_song.SongLength = qint32(std::llround(m_song.Table.LastMsgTime()));
    const QString length = minutesAndSeconds(m_song.SongLength);
    m_links.player.setPicTime(2, length);
    m_links.lyrics.setPicTime(2, length);
    // Example: bar 7, beat 3 shows as 007-3.
    m_links.player.setPicBar(2, QStringLiteral("%1-%2")
                                    .arg(m_build.LastBar, 3, 10, QLatin1Char('0'))
                                    .arg(m_build.LastBeat));

    const MarkerSink &markers = m_links.markers;
    if (markers.MarkerCount() > 0) {
        const QString crLf = QStringLiteral("\r\n");
        QString &info = m_song.Mp3TagInfo;
        info += crLf + GetMessageText(MsgMarkerList) + crLf;
        for (int k = 1; k <= markers.MarkerCount(); ++k) {
            const MarkerSink::Marker marker = markers.MarkerAt(k);
            // Example: marker 3 at bar 12 beat 1 named Chorus adds the line "03 -> 12:1 - Chorus".
            info += crLf + QStringLiteral("%1 -> %2:%3 - %4")
                               .arg(k, 2, 10, QLatin1Char('0'))
                               .arg(marker.bar)
                               .arg(marker.beat)
                               .arg(marker.text);
        }
    }
    // A finished build is the only place TableComplete sets; the phase goes Idle, so isBuilding
    // turns false.
    m_song.LoadingControls = false;
    m_song.TableComplete = true;
    m_links.player.setLblWarnEnabled(true);
    m_song.Seeking = false;
    m_phase = Phase::Idle;
}
