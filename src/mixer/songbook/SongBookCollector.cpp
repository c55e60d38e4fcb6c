/*
 * Runs a collection as a chain of steps on one timer: yieldThen stores the next step and a count
 * of timer turns, and onTimer runs the step once the count is spent, so the event loop and the
 * player work between steps. A print click leads to begin, which stops the player, plays the song
 * and waits for it to load. The event table is then either replayed through the player's handler
 * in time slices or read off-line, and finish restores the settings and opens the book. Only one
 * step is pending at a time, held in m_next.
 */
#include "mixer/songbook/SongBookCollector.h"

#include "mixer/chords/ChordEngine.h"

#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "platform/queue/Clock.h"
#include "playback/SongState.h"
#include "playback/player/EventPump.h"
#include "playback/timers/TimerHost.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>

namespace {

// Each stop command in stopRoad and finish is followed by this many timer turns before the next
// step.
constexpr int StopYields = 15;
// Popup command for the song book of the selection, asked for when the request names no file.
constexpr int PopupSongBook = 93;

} // namespace

SongBookCollector::SongBookCollector(ChordEngine &engine, PlayerSettings &player,
                                     DisplaySettings &display, TimerHost &timers,
                                     const Clock &clock)
    : m_engine(engine), m_player(player), m_display(display), m_clock(clock),
      m_timer(timers.createTimer(true, [this] { onTimer(); }))
{
}

SongBookCollector::~SongBookCollector()
{
    // A collection still running holds the wait cursor set in begin; releasing it keeps the
    // override cursor stack balanced.
    if (m_running)
        QGuiApplication::restoreOverrideCursor();
}

void SongBookCollector::yieldThen(int turns, Step next)
{
    m_turnsLeft = turns;
    m_next = std::move(next);
    // An interval of 0 fires on the next event-loop turn; a new call replaces any step still
    // pending.
    m_timer->start(0);
}

void SongBookCollector::onTimer()
{
    // A count of 1 runs the step on the first tick; 15 restarts the timer 14 times first.
    if (--m_turnsLeft > 0) {
        m_timer->start(0);
        return;
    }
    // The step is moved out before it runs, so it can call yieldThen to queue its successor
    // without overwriting itself.
    Step next = std::move(m_next);
    m_next = nullptr;
    if (next)
        next();
}

void SongBookCollector::cmdPrint_Click(const SongRequest &song)
{
    // A pending step also blocks a new click, covering the turn before begin sets m_running.
    if (m_running || m_next)
        return;
    m_song = song;
    yieldThen(1, [this] { begin(); });
}

void SongBookCollector::begin()
{
    PlayerServices *player = m_links.player ? m_links.player() : nullptr;
    // Nothing starts while the player is missing or still loading its controls; the click is then
    // dropped.
    if (!player || player->LoadingControls())
        return;
    if (m_song.file.isEmpty()) {
        if (m_links.popupAction)
            m_links.popupAction(PopupSongBook);
        return;
    }
    if (GetFileType(m_song.file, true) == 0)
        return;
    // From here on, finish must run to undo the cursor, the collecting flag and AutoStart.
    m_running = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_state.setCollecting(true);
    stopRoad([this] {
        m_player.AutoStart = true;
        if (PlayerServices *p = m_links.player())
            p->PlaySong(m_song);
        // The deadline is kept in microseconds: LoadWaitMs of 10 000 adds 10 000 000.
        m_loadDeadlineUs = m_clock.now() + qint64(LoadWaitMs) * 1000;
        yieldThen(1, [this] { waitForLoad(); });
    });
}

void SongBookCollector::stopRoad(Step next)
{
    // Stopping runs as three commands, each followed by StopYields turns, and only then the
    // caller's step.
    m_links.player()->InterrompiTutto();
    yieldThen(StopYields, [this, next = std::move(next)]() mutable {
        m_links.player()->cmdStop_Click();
        yieldThen(StopYields, [this, next = std::move(next)]() mutable {
            m_links.player()->StopSong();
            yieldThen(StopYields, std::move(next));
        });
    });
}

void SongBookCollector::waitForLoad()
{
    PlayerServices *player = m_links.player();
    // The song counts as loaded once sliOut is enabled; past the deadline the collection goes on
    // anyway.
    if (!player->isEnabled(PlayerServices::sliOut) && m_clock.now() < m_loadDeadlineUs) {
        yieldThen(1, [this] { waitForLoad(); });
        return;
    }
    resetCollection();
    // Songs with a lyric track are replayed so the player hands in syllables and chords; the
    // syllable switches are forced on meanwhile and saved for finish to put back.
    if (m_links.song && m_links.song->LyricTrack > 0) {
        m_savedWordBox = m_display.WordBoxSyllables;
        m_savedMeta = m_display.MetaSyllables;
        m_syllablesSaved = true;
        m_display.WordBoxSyllables = true;
        m_display.MetaSyllables = true;
        m_links.song->InterruptAll = false;
        replayFrom(1);
        return;
    }
    // Other songs are read straight from the table, then stopped, and the book opens after the
    // stop.
    offlinePass();
    m_state.setCollecting(false);
    stopRoad([this] { finish(true); });
}

void SongBookCollector::resetCollection()
{
    m_engine.ResetNoteStates();
    m_engine.state().forgetLastChord();
    m_engine.clearLastChordName();
    m_state.resetMelodyStart();
    m_events.reset();
}

void SongBookCollector::offlinePass()
{
    if (!m_links.song)
        return;
    const int transpose = m_links.transpose ? m_links.transpose() : 0;
    const SongTable &table = m_links.song->Table;
    for (qint32 i = 1; i <= table.MsgCount; ++i) {
        const SongEvent &e = table.at(i);
        if (e.Status == SongEvent::Meta) {
            if (e.Data1 == SongEvent::LyricType && !e.Text.isEmpty() &&
                !e.Text.startsWith(QLatin1Char('%')))
                m_events.AddSongBookLyric(e.Text, e.Time, e.Line, e.CharPos, e.ContinuesSongLine);
            continue;
        }
        const int kind = e.Status & 0xF0;
        // Only note-on and note-off events pass; a note-on with velocity 0 counts as a note-off.
        if (e.Status > SongEvent::Meta || (kind != 0x90 && kind != 0x80))
            continue;
        const bool on = kind == 0x90 && e.Data2 != 0;
        // Melody note-ons with velocity 16 or more mark where the melody starts.
        if (on && e.channel() == songMelodyChannel() && e.Data2 >= 16)
            m_state.melodyNoteOn(e.Time);
        // Transposed into the key the song plays in now, so the chords are named in that key.
        m_engine.ChordNoteEvent(e.channel(), e.Data1 + transpose, on ? 1 : 0);
        if (!on)
            continue;
        m_engine.clearLastChordName();
        const int scan = m_engine.state().scanMode();
        // Scan mode below 0 recognises on every note-on, 0 only on beat 1, 1 on odd beats;
        // otherwise the name stays cleared and AddSongBookChord appends nothing.
        if (scan < 0 || (scan == 0 && e.Beat == 1) || (scan == 1 && e.Beat % 2 == 1))
            m_engine.RecognizeChord();
        AddSongBookChord(e.Time);
    }
}

void SongBookCollector::replayFrom(qint32 index)
{
    const SongTable &table = m_links.song->Table;
    const QList<int> &controllers = masterControllers().numbers;
    QElapsedTimer slice;
    slice.start();
    // Each turn replays events for at most ReplaySliceMs and then yields with the next index; a
    // cancel between turns stops the loop through m_running.
    for (; index <= table.MsgCount; ++index) {
        if (!m_running)
            return;
        const SongEvent &e = table.at(index);
        if (EventPump::IsDispatchable(e.Status, e.Data1, controllers) && m_links.processSongEvents)
            m_links.processSongEvents(index);
        // The last event never yields, so replayTail follows in the same turn.
        if (slice.elapsed() >= ReplaySliceMs && index < table.MsgCount) {
            showProgress(index);
            const qint32 next = index + 1;
            yieldThen(1, [this, next] { replayFrom(next); });
            return;
        }
    }
    replayTail();
}

void SongBookCollector::replayTail()
{
    const SongTable &table = m_links.song->Table;
    const int row = m_links.currentLyricLine ? m_links.currentLyricLine() : 0;
    const int syllable = m_links.lyricSyllable ? m_links.lyricSyllable() : 0;
    const QString text = m_links.lyricRow ? m_links.lyricRow(row) : QString();
    // The unsung rest of the current row becomes one last syllable at the time of the last event:
    // syllable 3 of a 10-character row gives mid(2, 7).
    if (syllable >= 2 && syllable < text.size()) {
        const qint32 last = table.MsgCount > 0 ? table.at(table.MsgCount).Time : 0;
        m_events.AddSongBookLyric(text.mid(syllable - 1, text.size() - syllable), last, row,
                                  syllable);
    }
    finish(true);
}

void SongBookCollector::finish(bool show)
{
    if (m_syllablesSaved) {
        m_display.WordBoxSyllables = m_savedWordBox;
        m_display.MetaSyllables = m_savedMeta;
        m_syllablesSaved = false;
    }
    m_state.setCollecting(false);
    m_player.AutoStart = false;
    const bool replayed = m_links.song && m_links.song->LyricTrack > 0;
    // The common ending, run at once or after the stop turns.
    const auto end = [this, show] {
        m_running = false;
        QGuiApplication::restoreOverrideCursor();
        if (m_links.setStatus)
            m_links.setStatus(QString());
        if (show && m_links.showBook)
            m_links.showBook(*this);
    };
    // A cancel or a replayed song is still playing and is stopped here.
    if (!show || replayed) {
        PlayerServices *player = m_links.player();
        player->InterrompiTutto();
        player->cmdStop_Click();
        player->StopSong();
        // A cancel drops any pending step and ends at once, opening no book.
        if (!show) {
            m_timer->stop();
            m_next = nullptr;
            end();
            return;
        }
        yieldThen(StopYields, end);
        return;
    }
    end(); // the off-line pass stopped the song before
}

void SongBookCollector::cancel()
{
    if (!m_running)
        return;
    finish(false);
}

void SongBookCollector::showProgress(qint32 done)
{
    if (m_links.setStatus && m_links.song)
        m_links.setStatus(GetMessageText(MessageNumber::SongBookProgress)
                              .arg(done)
                              .arg(m_links.song->Table.MsgCount));
}

void SongBookCollector::AddSongBookLyric(const QString &text, qint32 time, int line, int position)
{
    m_events.AddSongBookLyric(text, time, line, position);
}

void SongBookCollector::AddSongBookChord(qint32 time)
{
    m_events.AddSongBookChord(time, m_engine.LastChordName());
}
