/*
 * Drives the player window through PlayerHarness. It covers the transport buttons, the play-mode
 * checkboxes, key presses, captions, printing and song information. Results are checked against
 * the captured MIDI output, the shared player state and the fakes' call logs. PopupFrame stands in
 * as the main frame so that commands routed to the song popup are recorded. Several tests loop
 * over cases, most of them with a fresh harness per case.
 */
#include "support/PlayerHarness.h"

#include "core/neighbours/MainFrame.h"
#include "playback/transport/PlayModes.h"
#include "support/KaraokeSong.h"
#include "support/fakes/FakeChords.h"
#include "support/fakes/FakeSongBook.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
constexpr quint8 AllNotesOff = 123;
constexpr quint8 AllSoundOff = 120;

// The main window's song popup commands, as the player's keys and print button run them.
class PopupFrame : public MainFrame {
public:
    // Registered as the shared frame while it is alive and removed in the destructor, so nothing
    // reaches a destroyed frame after a case ends.
    PopupFrame() { neighbours().frame = this; }
    ~PopupFrame() override { neighbours().frame = nullptr; }
    double frameWidth() const override { return 12000; }
    double frameHeight() const override { return 9000; }
    WindowState frameState() const override { return WindowState::Normal; }
    double statusBarHeight() const override { return 300; }
    QString panelText(int) const override { return {}; }
    void setPanelText(int, const QString &) override {}
    QMdiArea *mdiArea() override { return nullptr; }
    // Records each popup command index instead of running it.
    void mnupData_Click(int index) override { commands << index; }
    QList<int> commands;
};

// The player with a generated karaoke song loaded and playing at `untilMs`.
void playKaraokeSong(PlayerHarness &h, const KaraokeSong &song, qint64 untilMs)
{
    h.play(h.writeSong("song.kar", song.toBytes()));
    h.runUntil(untilMs);
}

// The controller messages of the kinds a panic sends, from message `from` on.
QList<MidiBytes> panicMessagesFrom(PlayerHarness &h, std::size_t from)
{
    QList<MidiBytes> out;
    const auto &messages = h.engine.capture().messages();
    for (std::size_t i = from; i < messages.size(); ++i) {
        const MidiBytes &b = messages[i].bytes;
        // Keeps three-byte controller messages on any channel whose controller is All Notes Off or
        // All Sound Off.
        if (b.size() == 3 && (b[0] & 0xF0) == 0xB0 && (b[1] == AllNotesOff || b[1] == AllSoundOff))
            out << b;
    }
    return out;
}

QList<MidiBytes> expectedPanic()
{
    QList<MidiBytes> out;
    // A full panic is 32 messages: for each channel 0 to 15, All Notes Off then All Sound Off,
    // both with value 0.
    for (quint8 ch = 0; ch < 16; ++ch) {
        out << MidiBytes{quint8(0xB0 | ch), AllNotesOff, 0};
        out << MidiBytes{quint8(0xB0 | ch), AllSoundOff, 0};
    }
    return out;
}
} // namespace

TEST(Transport, PauseSilencesTheSongAndPlayGoesOnFromThePausePoint)
{
    PlayerHarness h;
    KaraokeSong song; // a note every 250 ms
    playKaraokeSong(h, song, 3000);
    ASSERT_TRUE(sharedState().player.Playing);
    // Non-zero levels let the test see pause bring each one to 0.
    h.fakes.mixer.levels.fill(90);

    const std::size_t before = h.engine.capture().messages().size();
    const int notesBefore = int(h.notesOut().size());
    const qint32 pausedAt = mMidiOutPosition();
    const qint64 pausedWall = h.now();
    // Pause must send the whole panic, zero the mixer levels and swap which of Play and Pause is
    // enabled.
    h.player.cmdPause_Click();
    EXPECT_EQ(h.player.MidiOutput1().State(), 4);
    EXPECT_EQ(panicMessagesFrom(h, before), expectedPanic());
    for (int level : h.fakes.mixer.levels)
        EXPECT_EQ(level, 0);
    EXPECT_TRUE(h.window.cmdPlay->isEnabled());
    EXPECT_FALSE(h.window.cmdPause->isEnabled());

    // No note goes out while paused.
    h.runFor(2000);
    EXPECT_EQ(h.notesOut().size(), notesBefore);

    const qint64 resumedWall = h.now();
    h.player.cmdPlay_Click();
    EXPECT_EQ(h.player.MidiOutput1().State(), 2);
    EXPECT_FALSE(sharedState().player.Paused);
    EXPECT_TRUE(h.window.cmdPause->isEnabled());
    EXPECT_FALSE(h.window.cmdPlay->isEnabled());

    h.runFor(600);
    const auto notes = h.notesOut();
    ASSERT_GT(notes.size(), notesBefore);
    // For example, with pausedAt 3010 and notes every 250 ms, (3010 / 250 + 1) * 250 = 3250. The
    // first note after Play is then expected 240 ms after resuming, within 2 ms, so play goes on
    // from the pause point.
    const int nextNoteTime = (pausedAt / song.noteEveryMs + 1) * song.noteEveryMs;
    EXPECT_NEAR(notes[notesBefore].sentMs, resumedWall + (nextNoteTime - pausedAt), 2);
    EXPECT_GE(resumedWall - pausedWall, 2000);
}

TEST(Transport, PlayWithNoCurrentSongDoesNothing)
{
    PlayerHarness h;
    // No song has been loaded, so Play leaves the file type at 0 and starts no record sync.
    h.player.cmdPlay_Click();
    h.runFor(100);
    EXPECT_EQ(sharedState().player.CurrentFileType, 0);
    EXPECT_FALSE(h.fakes.log.calls.contains("SyncRecordStart"));
}

TEST(Transport, StopLeavesThePlayerPausedAsAutoStartSaysUnlessMediaIsExternal)
{
    struct Case {
        bool autoStart, externalMci, paused;
    };
    // Only AutoStart without ExternalMCI leaves the player paused after Stop.
    for (const Case c : {Case{false, false, false}, Case{true, false, true},
                         Case{true, true, false}, Case{false, true, false}}) {
        PlayerHarness h;
        h.settings.player.AutoStart = c.autoStart;
        h.settings.player.ExternalMCI = c.externalMci;
        h.player.cmdStop_Click();
        EXPECT_EQ(sharedState().player.Paused, c.paused) << c.autoStart << c.externalMci;
        // StopSong ran: the mixer went back to its defaults.
        EXPECT_TRUE(h.fakes.log.calls.contains("ResetMixerControls"));
    }
}

TEST(Transport, SliderButtonsMoveTheSliderByTenWithinItsRange)
{
    enum Button { Rewind, Forward, Inizio };
    struct Case {
        Button button;
        bool enabled;
        int from, to;
    };
    // Rewind and Forward move by 10 only when the result stays within 0 to 99; otherwise the value
    // is kept, as 5 and 90 show. Inizio goes to 0, and a disabled slider ignores Rewind and
    // Forward.
    const Case cases[] = {
        {Rewind, true, 5, 5},     {Rewind, true, 50, 40}, {Forward, true, 90, 90},
        {Forward, true, 89, 99},  {Inizio, true, 37, 0},  {Rewind, false, 50, 50},
        {Forward, false, 50, 50},
    };
    PlayerHarness h;
    for (const Case &c : cases) {
        h.window.sliOut->setEnabled(c.enabled);
        h.player.setSliOutValue(c.from);
        switch (c.button) {
        case Rewind:
            h.player.cmdRewind_Click();
            break;
        case Forward:
            h.player.cmdForward_Click();
            break;
        case Inizio:
            h.player.cmdInizio_Click();
            break;
        }
        EXPECT_EQ(h.window.sliOut->value(), c.to) << c.button << " " << c.from;
    }
}

TEST(Transport, NextAndFadeOutRunTheirShortcutLetters)
{
    PlayerHarness h;
    const QString shortcuts = Settings::instance().display.ShortCuts;
    h.window.cmdNext->click();
    h.window.cmdFadeOut->click();
    // Next runs the fifth letter of ShortCuts and FadeOut the ninth, each handed on as its
    // character code, and each click moves the focus once.
    EXPECT_EQ(h.core.shortcuts, (QList<int>{shortcuts.at(4).unicode(), shortcuts.at(8).unicode()}));
    EXPECT_EQ(h.core.focusMoves, 2);
}

TEST(PlayModes, ScanHoldsAutoNextOnAndLeavesItOffWhenItEnds)
{
    PlayerHarness h;
    h.settings.player.ScanTime = 25;
    auto lamp = [](QFrame *f) { return f->property("paletteColour").toInt(); };
    // Checking Scan forces All on and disables it, and ScanTime is copied into ScanStopTime.
    h.window.chKAll->setChecked(true);
    h.window.chkScan->setChecked(true);
    EXPECT_TRUE(h.window.chKAll->isChecked());
    EXPECT_FALSE(h.window.chKAll->isEnabled());
    EXPECT_TRUE(sharedState().player.KAllMode);
    EXPECT_TRUE(sharedState().player.ScanMode);
    EXPECT_EQ(h.song.ScanStopTime, 25);
    EXPECT_EQ(lamp(h.window.picScan), PlayModes::LampOn);
    EXPECT_EQ(lamp(h.window.picAll), PlayModes::LampOn);

    // Leaving scan turns All off whatever its earlier state and enables it again.
    h.window.chkScan->setChecked(false);
    EXPECT_FALSE(h.window.chKAll->isChecked()); // even though it was on before
    EXPECT_TRUE(h.window.chKAll->isEnabled());
    EXPECT_FALSE(sharedState().player.KAllMode);
    EXPECT_EQ(lamp(h.window.picScan), PlayModes::LampOff);
    EXPECT_EQ(lamp(h.window.picAll), PlayModes::LampOff);
}

TEST(PlayModes, StopEndsScanMode)
{
    PlayerHarness h;
    // Scan is turned on through the services value rather than the checkbox; Stop must then clear
    // both Scan and All.
    h.player.setValue(PlayerServices::chkScan, 1);
    ASSERT_TRUE(sharedState().player.ScanMode);
    h.player.cmdStop_Click();
    EXPECT_FALSE(sharedState().player.ScanMode);
    EXPECT_EQ(h.player.value(PlayerServices::chkScan), 0);
    EXPECT_EQ(h.player.value(PlayerServices::chKAll), 0);
}

TEST(PlayModes, RandomSwitchesItsLampAndRepaintsTheIdleScreen)
{
    PlayerHarness h;
    h.window.chkRandom->setChecked(true);
    EXPECT_TRUE(sharedState().player.RandomMode);
    EXPECT_EQ(h.window.picRandom->property("paletteColour").toInt(), PlayModes::LampOn);
    // Each toggle repaints the idle screen once, so the count goes from 1 to 2.
    EXPECT_EQ(h.fakes.log.calls.count("ShowSongScreen"), 1);
    h.window.chkRandom->setChecked(false);
    EXPECT_FALSE(sharedState().player.RandomMode);
    EXPECT_EQ(h.window.picRandom->property("paletteColour").toInt(), PlayModes::LampOff);
    EXPECT_EQ(h.fakes.log.calls.count("ShowSongScreen"), 2);
}

TEST(PlayerKeys, KeysReachTheLibraryTheSongPopupOrTheShortcuts)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool database;
        QString logged; // the library call, or "" for none
        int popup;      // song popup command, or 0
        int shortcut;   // key code handed to the dispatcher, or 0
    };
    // Ctrl+S reaches the popup (command 6) and Ctrl+Q reaches the library only when a database is
    // named. F2 shows the song list only without Shift. "p" goes to the shortcut dispatcher as its
    // code, while "z" goes nowhere.
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, {}, false, {}, 0, 0},
        {Qt::Key_S, Qt::ControlModifier, {}, true, {}, 6, 0},
        {Qt::Key_Q, Qt::ControlModifier, {}, true, "SelectQueryByKey(Q)", 0, 0},
        {Qt::Key_Q, Qt::ControlModifier, {}, false, {}, 0, 0},
        {Qt::Key_F2, Qt::NoModifier, {}, false, "ShowSongList", 0, 0},
        {Qt::Key_F2, Qt::ShiftModifier, {}, false, {}, 0, 0},
        {Qt::Key_P, Qt::NoModifier, "p", false, {}, 0, 'p'},
        {Qt::Key_Z, Qt::NoModifier, "z", false, {}, 0, 0},
    };
    for (const Case &c : cases) {
        PlayerHarness h;
        PopupFrame frame;
        // Set for every case, empty or not, so that one case's database name cannot carry into the
        // next.
        sharedState().library.DatabaseName = c.database ? QStringLiteral("songs.db") : QString();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        // The press is sent to the window itself, so its own key handling decides where it goes.
        QCoreApplication::sendEvent(&h.window, &press);
        const QString what = QStringLiteral("key %1 text %2").arg(c.key).arg(c.text);
        const QStringList library =
            h.fakes.log.calls.filter(QRegularExpression("^(SelectQueryByKey|ShowSongList)"));
        EXPECT_EQ(library, c.logged.isEmpty() ? QStringList() : QStringList{c.logged})
            << what.toStdString();
        EXPECT_EQ(frame.commands, c.popup ? QList<int>{c.popup} : QList<int>{})
            << what.toStdString();
        EXPECT_EQ(h.core.shortcuts, c.shortcut ? QList<int>{c.shortcut} : QList<int>{})
            << what.toStdString();
    }
}

TEST(PlayerWindow, CaptionsAndToolTipsComeFromTheMessages)
{
    PlayerHarness h;
    // The texts come from the message catalogue, and the trailing space in the All tool tip is
    // expected as it stands.
    h.window.CaricaCaptionEMenu();
    EXPECT_EQ(h.window.chkLoop->text(), "Loop");
    EXPECT_EQ(h.window.cmdFadeOut->text(), "FadeOut");
    EXPECT_EQ(h.window.cmdNext->toolTip(), "Next song");
    EXPECT_EQ(h.window.chkScan->text(), "Scan");
    EXPECT_EQ(h.window.chkScan->toolTip(), "Scan songs");
    EXPECT_EQ(h.window.chkRandom->text(), "Random");
    EXPECT_EQ(h.window.chkRandom->toolTip(), "Random next song");
    EXPECT_EQ(h.window.chKAll->text(), "All");
    EXPECT_EQ(h.window.chKAll->toolTip(), "Auto Next-song ");
    EXPECT_EQ(h.window.cmdPrint->toolTip(), "Song Book");
}

TEST(PlayerWindow, PrintTakesTheMixersTranspositionToTheSongBook)
{
    // The mixer's -3 transposition reaches the song book either way. With chords shown the book is
    // printed; otherwise popup command 93 runs instead.
    for (const bool chordsShown : {true, false}) {
        PlayerHarness h;
        PopupFrame frame;
        h.fakes.channels.setTranspose(-3);
        h.fakes.chords.shown = chordsShown;
        h.window.cmdPrint->click();
        EXPECT_EQ(h.fakes.songBook.transpose, -3);
        EXPECT_EQ(h.fakes.log.calls.contains("printSongBook"), chordsShown);
        EXPECT_EQ(frame.commands, chordsShown ? QList<int>{} : QList<int>{93});
    }
}

TEST(PlayerWindow, SongInformationOnlyBeepsWhileControlsLoad)
{
    PlayerHarness h;
    // While controls load, asking for song information only beeps. Once loading ends, it opens the
    // information window and beeps no more.
    h.song.LoadingControls = true;
    h.player.ShowMidiInfo();
    EXPECT_EQ(h.beeper.count, 1);
    EXPECT_FALSE(h.fakes.log.calls.contains("frmMidiInfo_Show"));
    h.song.LoadingControls = false;
    h.player.ShowMidiInfo();
    EXPECT_EQ(h.beeper.count, 1);
    EXPECT_TRUE(h.fakes.log.calls.contains("frmMidiInfo_Show"));
}
