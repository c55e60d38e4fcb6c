/*
 * Plays out each due record of the song table on the screens. ProcessSongEvents first handles the
 * scan-mode and end-of-song stops. It then updates the time, bar and slider displays and routes
 * meta records (word boxes, markers, tempo, key, lyrics) to their handlers. Every channel record
 * then goes through channelStep for chord notes, channel lights, program names and controller
 * values. Melody note-ons advance syllables and set the countdown deadlines kept in SongState. The
 * caller refreshes `state` before each call, and it carries what has been shown so far from one
 * record to the next.
 */
#include "playback/dispatch/SongEventDispatcher.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelvioMod.h"
#include "core/mainwindow/DrumKits.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/ChordServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/SongBookServices.h"
#include "platform/queue/Clock.h"
#include "platform/queue/MidiCodes.h"
#include "playback/SongState.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/builder/TempoScaledDeadline.h"
#include "playback/dispatch/DispatchHost.h"
#include "playback/lyricprint/LyricPrinter.h"
#include "playback/songtable/LyricSearches.h"

namespace {

// Windows colour values of the sixteen-colour palette used here.
constexpr long LightRed = 0x0000FF;    // 12
constexpr long LightYellow = 0x00FFFF; // 14
constexpr long LightGreen = 0x00FF00;  // 10

constexpr int NoLyricsMessage = 709;
// Melody notes that follow the previous one by 80 ms or less do not advance a syllable.
constexpr qint32 AdvanceGapMs = 80;
// Deadlines less than half a second away count as no deadline.
constexpr qint64 ShortestCountdownMs = 500;

// Semitones the song is played in now: the chord engine hears the notes as they sound.
int songTranspose()
{
    const ChannelMixerServices *channels = neighbours().channels;
    return channels ? channels->transpose() : 0;
}

} // namespace

SongEventDispatcher::SongEventDispatcher(SongState &song, LyricPrinter &printer,
                                         LyricsDisplay &display, DispatchHost &host,
                                         const Settings &settings, const Clock &clock)
    : m_song(song), m_printer(printer), m_display(display), m_host(host), m_settings(settings),
      m_clock(clock)
{
}

QString SongEventDispatcher::barText(int bar, int beat)
{
    // Bar 7, beat 3 gives "007-3"; bars above 999 keep all their digits.
    return QString("%1-%2").arg(bar, 3, 10, QChar('0')).arg(beat);
}

long SongEventDispatcher::beatColour(int beat, int maxBeat)
{
    // With maxBeat 1, beat 1 still takes red, because the first test wins.
    if (beat == 1)
        return LightRed;
    return beat == maxBeat ? LightYellow : LightGreen;
}

qint64 SongEventDispatcher::deadlineOrNone(qint64 delayMs) const
{
    const qint64 deadline = TempoScaledDeadline(delayMs, m_song.TempoPercent, m_clock);
    const qint64 nowMs = m_clock.now() / 1000;
    // For example, a 400 ms delay at tempo change 0 ends 400 ms from now, which is under 500, so 0
    // is returned.
    return deadline - nowMs < ShortestCountdownMs ? 0 : deadline;
}

void SongEventDispatcher::ProcessSongEvents(qint32 i)
{
    SongTable &table = m_song.Table;
    // Index 0 means there is no record to play.
    if (m_song.InterruptAll || i == 0)
        return;
    // While the song book collects chords, the scan stop and the end stop are both skipped.
    // ScanStopTime is multiplied by 1000 to compare with the table's ms times.
    if (!state.ChordPrinting) {
        if (sharedState().player.ScanMode && i >= 1 && i <= table.MsgCount &&
            table.at(i).Time >= qint64(m_song.ScanStopTime) * 1000) {
            // One fade-out at a time: records that come due meanwhile do not restart it.
            if (!m_host.FadeOutRunning())
                m_host.ExecuteShortcut(m_host.ShortcutKey(9));
            return;
        }
        // The last record is never displayed. In KAll mode it runs shortcut 5, otherwise it stops
        // the song.
        if (i == table.MsgCount) {
            if (sharedState().player.KAllMode)
                m_host.ExecuteShortcut(m_host.ShortcutKey(5));
            else
                m_host.StopSong();
            return;
        }
    }
    qint32 time = 0;
    if (i >= 1 && i <= table.MsgCount) {
        m_song.CurrentLyricIndex = i;
        // A copy of the record, so melodyNote's change to Duration never reaches the table.
        SongEvent e = table.at(i);
        time = e.Time;
        // While the user holds the slider, the position display and the slider are left as they
        // are.
        if (!m_song.SliderHeld) {
            showPosition(e);
            moveSlider(e);
        }
        if (e.Status == SongEvent::Meta) {
            switch (e.Data1) {
            case SongEvent::WordBoxType:
                // Word-box records are ignored when the header lists no word boxes.
                if (state.WordBoxCount > 0)
                    wordBoxRecord(i, e);
                break;
            case SongEvent::MarkerType:
                // The player leaves its marker strip alone while a section loop runs.
                if (e.Line > 0)
                    m_host.ShowPosition(e.Line);
                break;
            case Midi::MetaTempo:
                m_host.setLblTempo(QString::number(e.Line));
                break;
            case Midi::MetaKeySignature: {
                // The % 12 keeps the index inside the note-name table. Italian notation takes the
                // name from its third character, otherwise from its first two. CharPos 1 appends
                // "-", anything else "+".
                const QString name = coreState().NoteNamesSharp[std::size_t(e.Line % 12)];
                m_host.setLblKey((m_settings.display.ItalianNotation ? name.mid(2) : name.left(2)) +
                                 (e.CharPos == 1 ? "-" : "+"));
                break;
            }
            case SongEvent::LyricType:
                lyricRecord(i, e);
                break;
            default:
                break;
            }
        }
        channelStep(i, e);
        time = e.Time;
    }
    // The next song is loaded once the playhead is within 15 s of the last record, e.g. from
    // 185000 ms when the last record is at 200000. NextSongPreloaded limits this to once per song.
    if (!m_song.LoadingControls && table.MsgCount > 0 &&
        time >= table.at(table.MsgCount).Time - 15000 && !state.NextSongPreloaded) {
        m_host.LoadSelectedSongFile();
        state.NextSongPreloaded = true;
    }
}

void SongEventDispatcher::showPosition(const SongEvent &e)
{
    // The time display shows the first five characters of FormatTime for the record's seconds.
    const QString time = FormatTime(float(e.Time) / 1000).left(5);
    const QString bar = barText(e.Bar, e.Beat);
    const long colour = beatColour(e.Beat, state.MaxBeat);
    if (sharedState().lyrics.LyricFullScreen) {
        m_display.setPicTime(1, time);
        m_display.setPicBar(1, bar, colour);
    } else {
        m_host.setPlayerPicTime(time);
        m_host.setPlayerPicBar(bar, colour);
    }
}

void SongEventDispatcher::moveSlider(const SongEvent &e)
{
    // An empty song length gives no percentage.
    if (e.Time <= 0 || !m_song.TableComplete || Midi::kindOf(e.Status) != Midi::NoteOn ||
        m_song.SongLength <= 0)
        return;
    // The time is widened before multiplying by 100, e.g. 45000 * 100 / 180000 gives 25.
    const int percent = int(qint64(e.Time) * 100 / m_song.SongLength);
    // Only a new percentage reaches the slider. Seeking is true only for the span of the setSliOut
    // call.
    if (percent == m_song.LastSliderPercent)
        return;
    m_song.LastSliderPercent = percent;
    m_song.Seeking = true;
    m_host.setSliOut(percent);
    m_song.Seeking = false;
}

void SongEventDispatcher::wordBoxRecord(qint32 i, const SongEvent &e)
{
    LyricRowStore &rows = m_display.rows();
    // Row codes 4..7 fill rows 1..4 (r = Data2 - 3), and every row below the one written is
    // cleared. Code 4 starts a new box, so the sung row goes back to 1.
    if (e.Data2 >= 4 && e.Data2 <= 7) {
        const int r = e.Data2 - 3;
        // The first word box switches the box rows on, and keeps the lyric lines on only when the
        // lyrics track holds events.
        if (!state.WordBoxShown) {
            state.WordBoxShown = true;
            state.LyricShown = state.LyricTrackValue != 0;
            m_display.setShownRows(state.LyricShown, state.WordBoxShown);
            m_display.LayoutLyricPictures();
        }
        m_display.ClearWordBoxRow(r);
        rows.WordBoxRows[std::size_t(r)] = e.Text;
        for (int k = r + 1; k <= 4; ++k)
            rows.WordBoxRows[std::size_t(k)].clear();
        rows.WordBoxSyllable = 1;
        m_display.PaintWordBoxRow(r);
        if (e.Data2 == 4)
            rows.WordBoxRow = 1;
        return;
    }
    // Code 8 ends the row being sung; it is ignored once row 4 has ended.
    if (e.Data2 != 8 || rows.WordBoxRow >= 5)
        return;
    const int melody = songMelodyChannel();
    const int current = rows.WordBoxRow;
    // When syllable sync is off, or the melody channel has no later 'S' event, the whole row is
    // painted as sung. Otherwise an unfinished previous row is completed first, and the current
    // row is painted with the syllable count at 2 before the count goes back to 1.
    if (!m_settings.display.WordBoxSyllables ||
        FindNextEventTime(m_song.Table, m_song.CurrentLyricIndex, 'S', melody) < 0) {
        rows.WordBoxSyllable = int(rows.WordBoxRows[std::size_t(current)].size()) + 1;
        m_display.PaintWordBoxSung(current);
    } else {
        if (current > 1 &&
            rows.WordBoxSyllable <= int(rows.WordBoxRows[std::size_t(current - 1)].size())) {
            rows.WordBoxSyllable = int(rows.WordBoxRows[std::size_t(current - 1)].size()) + 1;
            m_display.PaintWordBoxSung(current - 1);
        }
        rows.WordBoxSyllable = 2;
        m_display.PaintWordBoxSung(current);
        rows.WordBoxSyllable = 1;
    }
    rows.WordBoxRow += 1;

    // Preview of the next box's first row.
    int target = 0;
    if (rows.WordBoxRow > 4)
        target = 1;
    else if (rows.WordBoxRows[std::size_t(rows.WordBoxRow)].isEmpty())
        target = rows.WordBoxRow > 2 ? 1 : (rows.WordBoxRow == 2 ? 4 : 0);
    if (target == 0)
        return;
    const qint32 j = FindNextWordBox(m_song.Table, i);
    if (j <= 0)
        return;
    const QString next = m_song.Table.at(j).Text.trimmed();
    // No preview is shown when the next box's text is empty, or when row 1 would repeat row 4.
    if (next.isEmpty() || (target == 1 && next == rows.WordBoxRows[4]))
        return;
    m_display.ClearWordBoxRow(target);
    rows.WordBoxRows[std::size_t(target)] = next;
    rows.WordBoxSyllable = 1;
    m_display.PaintWordBoxRow(target);
}

void SongEventDispatcher::lyricRecord(qint32 i, const SongEvent &e)
{
    // Texts starting with '%' go to the printer's A line, with their own deadline and chord
    // translation.
    if (e.Text.startsWith('%')) {
        m_song.SongTimeA = deadlineOrNone(e.Duration);
        m_printer.PrintLyricA(e.Line, e.CharPos, m_host.TranslateChordText(e.Text.trimmed()));
        return;
    }
    // In entire-line mode, only a line's first syllable acts. Its deadline runs to the next line
    // start, or stays 0 when there is none, and the whole line is printed.
    if (m_settings.display.EntireLine) {
        if (e.CharPos != 1)
            return;
        m_song.SongTime = 0;
        const qint32 j = FindNextLineStart(m_song.Table, i);
        if (j > 0)
            m_song.SongTime =
                TempoScaledDeadline(m_song.Table.at(j).Time - e.Time, m_song.TempoPercent, m_clock);
        if (m_song.InterruptAll)
            m_display.rows().HighlightRow = 0;
        else if (!e.Text.trimmed().isEmpty())
            m_printer.PrintLyric(e.Line, e.CharPos, m_display.LyricLine(e.Line));
        return;
    }
    if (e.Text.trimmed().isEmpty())
        return;
    // When meta syllables drive the lyrics track, melodyNote sets the deadline instead. A Duration
    // of 0 gives no deadline.
    if (!(m_song.LyricTrack >= 1 && m_settings.display.MetaSyllables))
        m_song.SongTime = e.Duration > 0 ? deadlineOrNone(e.Duration) : 0;
    if (m_song.InterruptAll) {
        m_display.rows().HighlightRow = 0;
        return;
    }
    state.LyricStarted = true;
    m_printer.PrintLyric(e.Line, e.CharPos, e.Text);
    // The syllable count restarts at 1 after each printed lyric, and melodyNote advances it from
    // there.
    m_printer.LyricSyllable = 1;
}

void SongEventDispatcher::channelStep(qint32 i, SongEvent &e)
{
    const int c = e.channel();
    const int kind = Midi::kindOf(e.Status);
    // SysEx and meta records (status from SysEx up) have no channel, so they skip all channel
    // handling.
    if (e.Status >= Midi::SysEx)
        return;

    if (state.ChordsShown && !m_song.InterruptAll &&
        (kind == Midi::NoteOn || kind == Midi::NoteOff)) {
        // A note-on with velocity 0 counts as a note-off for the chord engine.
        const int on = kind == Midi::NoteOn && e.Data2 > 0 ? 1 : 0;
        SongBookServices *book = state.ChordPrinting ? neighbours().songBook : nullptr;
        // The song book hears only melody-channel note-ons louder than velocity 15.
        if (on && book && c == songMelodyChannel() && e.Data2 > 15)
            book->melodyNoteOn(e.Time);
        // The note is shifted by the current transpose, so the chord engine hears the pitch that
        // sounds.
        m_host.ChordNoteEvent(c, e.Data1 + songTranspose(), on);
        if (!sharedState().lyrics.LyricFullScreen && on) {
            const int scan = chordScanMode();
            // Scan mode below 0 recognises a chord on every note-on, 0 only on beat 1, and 1 on
            // odd beats; any other mode never does.
            if (scan < 0 || (scan == 0 && e.Beat == 1) || (scan == 1 && e.Beat % 2 == 1))
                m_host.RecognizeChord();
            if (state.ChordPrinting && !m_host.LastChordName().isEmpty())
                m_host.FormatChord(e);
        }
    }

    // The mixer's solo, melody and chorus switches act on the channels that have sounded; its
    // strip shows the channel sounding, on unless it is held muted.
    ChannelMixerServices *channels = neighbours().channels;
    if (channels && !channels->channelUsed(c) &&
        (kind == Midi::NoteOn ||
         (kind == Midi::ControlChange && e.Data1 == Midi::Volume && e.Data2 != 0))) {
        channels->setChannelUsed(c, true);
        if (channels->soloChannel() == -1 && !channels->channelMuted(c))
            channels->setChannelOn(c, true);
    }

    switch (kind) {
    case Midi::NoteOn: {
        const int vocalist = m_settings.player.VocalistChannel;
        if (!state.ChannelProgramSeen[std::size_t(c)]) {
            // Before any program change, a channel shows "?-" with the name of program 0. Drums
            // (channel 9) are skipped, and so is the vocalist when its velocity is below 6.
            if (c != 9 && !(c == vocalist && e.Data2 < 6))
                m_host.setLblProgram(c, "?-" + m_host.ProgramName(0));
            state.ChannelProgramSeen[std::size_t(c)] = true;
        }
        // The vocalist's velocities 1..5 show as 127. Above 103 lights red, 80..103 yellow and
        // 1..79 green; the program bar only ever rises.
        const int level = (c == vocalist && e.Data2 > 0 && e.Data2 < 6) ? 127 : e.Data2;
        if (!m_settings.display.KaraokeEnlarged && !sharedState().lyrics.LyricFullScreen) {
            if (level > 0) {
                if (!m_settings.mixer.ProgBar)
                    m_host.setLblOnColour(c, level > 103  ? LightRed
                                             : level > 79 ? LightYellow
                                                          : LightGreen);
                else if (level > m_host.pgrMidi(c))
                    m_host.setPgrMidi(c, level);
            } else if (!m_settings.mixer.ProgBar) {
                m_host.clearLblOn(c);
            }
        }
        if (c == songMelodyChannel() && e.Data2 > 0)
            melodyNote(i, e);
        break;
    }
    case Midi::NoteOff:
        if (!m_settings.mixer.ProgBar)
            m_host.clearLblOn(c);
        break;
    case Midi::ProgramChange:
        programChange(c, e);
        break;
    case Midi::ControlChange:
        controlChange(c, e);
        break;
    default:
        break;
    }
}

void SongEventDispatcher::melodyNote(qint32 i, SongEvent &e)
{
    LyricRowStore &rows = m_display.rows();
    const int lineCount = m_display.LyricLineCount();
    // The no-lyrics notice appears once per song, when lyrics are hidden or fewer than 4 lines
    // exist.
    if ((!state.LyricShown || lineCount < 4) && !state.NoLyricsNoticeShown) {
        state.NoLyricsNoticeShown = true;
        m_display.setLblNLyr(GetMessageText(NoLyricsMessage));
    }
    const int melody = songMelodyChannel();
    if (m_settings.display.MetaSyllables && m_song.LyricTrack > 0 && state.LyricStarted) {
        const int row = m_printer.CurrentLyricLine;
        const int length = row >= 1 && row <= 4 ? int(rows.LyricRows[std::size_t(row)].size()) : 0;
        // The last melody time is updated on every note, even when no advance happens. Notes at
        // 1000 and 1050 ms advance only on the first.
        if (e.Time - state.LastLyricAdvanceTime > AdvanceGapMs && m_printer.LyricSyllable <= length)
            m_display.AdvanceLyricSyllable(m_song.Table, i, melody, row, m_printer.LyricSyllable);
        state.LastLyricAdvanceTime = e.Time;
    }
    if (m_settings.display.WordBoxSyllables && state.WordBoxShown) {
        if (e.Time - state.LastWordBoxAdvanceTime > AdvanceGapMs && rows.WordBoxRow > 1 &&
            rows.WordBoxRow <= 5 &&
            rows.WordBoxSyllable <=
                int(rows.WordBoxRows[std::size_t(rows.WordBoxRow - 1)].size())) {
            // When no syllable could advance, this note's copy is stretched to the next ' ' event
            // on the melody channel. The deadline below then uses that stretched length.
            if (m_display.AdvanceWordBoxSyllable(m_song.Table, i, melody) < 0) {
                const qint32 t = FindNextEventTime(m_song.Table, i, ' ', melody);
                if (t > 0)
                    e.Duration = t - e.Time;
            }
        }
        state.LastWordBoxAdvanceTime = e.Time;
    }
    // Melody notes set the countdown unless 4 or more lyric lines are shown and meta syllables are
    // not driving them.
    if (!(state.LyricShown && lineCount >= 4 &&
          !(m_settings.display.MetaSyllables && m_song.LyricTrack > 0)))
        m_song.SongTime = deadlineOrNone(e.Duration);
}

void SongEventDispatcher::programChange(int c, const SongEvent &e)
{
    state.ChannelProgramSeen[std::size_t(c)] = true;
    ChannelMixerServices *channels = neighbours().channels;
    // The program is marked as seen even when the mixer refuses the change; a refusal leaves the
    // label as it was.
    if (channels && !channels->songProgramChange(c, e.Data1))
        return;
    const ChannelPatch patch = channelPatch(c);
    if (c == 9) {
        QString caption = DrumKitLabel(e.Data1, m_host.DrumNames());
        // When the drum channel has a bank, the kit label gets a "B:msb.lsb.program-" prefix.
        if (m_host.ChannelHasBank(9))
            caption = QString("B:%1.%2.%3-%4")
                          .arg(patch.BankMsb)
                          .arg(patch.BankLsb)
                          .arg(e.Data1)
                          .arg(caption);
        m_host.setLblProgram(9, caption);
        return;
    }
    m_host.setLblProgram(c, m_host.ChannelHasBank(c)
                                ? m_host.InstrumentName(patch.BankMsb, patch.BankLsb, e.Data1)
                                : m_host.ProgramName(e.Data1));
}

// The engine sends the song's control changes; the mixer keeps their values (its sliders
// show them) and sends them again when a channel is switched back on.
void SongEventDispatcher::controlChange(int c, const SongEvent &e)
{
    ChannelMixerServices *channels = neighbours().channels;
    // Reset All Controllers zeroes the level bar and the mixer's stored values, then is still
    // passed on like any other control change.
    if (e.Data1 == Midi::ResetAllControllers) {
        m_host.setPgrMidi(c, 0);
        if (channels)
            channels->resetChannelControllers(c);
    }
    if (!channels)
        return;
    if (e.Data1 == Midi::BankSelectMsb || e.Data1 == Midi::BankSelectLsb)
        channels->songBankSelect(c, e.Data1, e.Data2);
    // A locked channel keeps its own volume; its other controllers are still passed on.
    if (channels->channelLocked(c) && e.Data1 == Midi::Volume)
        return;
    channels->songControlChange(c, e.Data1, e.Data2);
}
