/*
 * Starts Main in-process with a real offscreen frame, FakeNeighbours for the player, library,
 * lyrics and mixer windows, a fake engine, and services whose language dialog, presentation mode
 * and file association only log. The tests check how arguments are handled, window states, the
 * order of load and unload calls, the settings in force and the association pass. SetUp writes a
 * catalogue holding the message numbers start-up shows and a settings file with a language and
 * RegistryUpdate=0, so by default neither the dialog nor the pass runs. TearDown destroys Main
 * before clearing the catalogue path. The pass runs on its own thread, so its log is guarded by
 * passMutex and read only after finishAssociationPass.
 */
#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelRegistry.h"
#include "core/frmLanguage.h"
#include "core/mainwindow/frmMain.h"
#include "core/startup/Main.h"
#include "platform/IniFile.h"
#include "platform/associations/DesktopAssociations.h"
#include "platform/messages/MessageCatalogue.h"
#include "platform/singleinstance/HandOverServer.h"
#include "support/FakeMessageBoxes.h"
#include "support/ReadOnlyFile.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeEngine.h"
#include "support/fakes/FakeLibrary.h"
#include "support/fakes/FakeLyrics.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// A first copy started in-process: real frame (offscreen), fake neighbours and engine, a
// language dialog and presentation mode that only record.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        standIns = home.useXdgMimeStandIn();
        data = home.useOwnDataFolder();
        QDir().mkpath(data + "lang");
        QFile catalogue(data + "lang/ZelMessE.txt");
        ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
        catalogue.write("1\teng\n567\tT567\n568\tT568\n573\tT573\n");
        catalogue.close();
        // Resets the shared Settings to defaults so values from one test do not carry into the
        // next.
        Settings::instance().assign(Settings().values());
        home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=0\nRegistryUpdate=0\n");
    }
    void TearDown() override
    {
        main.reset();
        setMessageCataloguePath(QString());
    }

    Main::Services services()
    {
        Main::Services s;
        s.engine = &fakes.engine;
        s.languageDialog = [this](Settings &, IniFile &) { fakes.log.add("frmLanguage"); };
        s.StartPresentationMode = [this](int mode) {
            fakes.log.add(QStringLiteral("StartPresentationMode(%1)").arg(mode));
        };
        s.AssociateFiles = [this](bool takeOver, const QString &mask) {
            const std::lock_guard lock(passMutex); // the pass runs on a thread of its own
            passes << QStringLiteral("AssociateFiles(%1,%2)").arg(takeOver).arg(mask);
            return true;
        };
        // A socket under the test home keeps each run's single-instance server apart from any
        // other.
        s.socketPath = home.root() + "/runtime/zelvio-test";
        return s;
    }

    // Returns what Main::start returns: nullopt when the program goes on running, an exit code
    // such as 1 when it ends at once.
    std::optional<int> start(const QStringList &arguments = {},
                             std::function<bool(bool, const QString &)> associate = {})
    {
        Main::Services s = services();
        if (associate)
            s.AssociateFiles = std::move(associate);
        main = std::make_unique<Main>(s);
        return main->start(arguments, home.root());
    }

    frmMain &frame() { return *main->mainWindow(); }
    // The association passes run so far, once the pass of the running start has ended.
    QStringList finishedPasses()
    {
        // Waiting for the pass first means nothing is still appending to passes when the copy is
        // taken.
        main->finishAssociationPass();
        const std::lock_guard lock(passMutex);
        return passes;
    }

    TempAppHome home;
    QString standIns; // the folder of the xdg-mime stand-in
    QString data;     // the installed data folder
    FakeNeighbours fakes;
    FakeMessageBoxes boxes;
    std::unique_ptr<Main> main;
    std::mutex passMutex;
    QStringList passes;
};

} // namespace

TEST_F(Startup, WithoutArgumentsTheFrameIsMaximizedAndTheFourWindowsShown)
{
    EXPECT_EQ(start(), std::nullopt);
    EXPECT_EQ(frame().frameState(), WindowState::Maximized);
    for (const MemoryWindow *w : {&fakes.player.frmPlay, &fakes.library.frmDataGrid,
                                  &fakes.lyrics.frmLyric, &fakes.mixer.frmIndic})
        EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(fakes.player.frmPlay.hasFocus);
    EXPECT_FALSE(coreState().BookingFromCommandLine);
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The first seven calls fix the load order: engine reset and MIDI out, then the four windows,
    // then the mixer and chords.
    EXPECT_EQ(fakes.log.calls.mid(0, 7),
              QStringList({"InitResetSysex", "mMidiOutInit(-1,-1,0,0,10)", "frmPlay_Load",
                           "frmDataGrid_Load", "frmLyric_Load", "loadMixer", "LoadChords"}));
    EXPECT_TRUE(fakes.log.starting("StartPresentationMode").isEmpty());
}

TEST_F(Startup, OneFileIsPlayedWithTheLyricsEnlarged)
{
    for (const QStringList &args :
         {QStringList{"/s/one.kar"}, QStringList{"/queue", "/s/one.kar"}}) {
        fakes.log.calls.clear();
        // Settings are reset on each round because playing one file turns KaraokeEnlarged on.
        Settings::instance().assign(Settings().values());
        start(args);
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(frame().frameState(), WindowState::Normal);
        EXPECT_TRUE(Settings::instance().display.KaraokeEnlarged);
        // The enlarged lyrics and grid windows are both 180 narrower than the frame.
        EXPECT_EQ(fakes.lyrics.frmLyric.width(), frame().frameWidth() - 180);
        EXPECT_EQ(fakes.library.frmDataGrid.width(), frame().frameWidth() - 180);
        EXPECT_EQ(fakes.log.starting("showEnlargeState").size(), 1) << "the button leads back";
        EXPECT_EQ(fakes.log.starting("PlaySong"), QStringList({"PlaySong /s/one.kar|/s/one.kar"}));
        EXPECT_TRUE(fakes.library.booked.isEmpty());
        // Main is destroyed before the next round so its socket is freed and the next start is a
        // first copy again.
        main.reset();
    }
}

TEST_F(Startup, SeveralFilesAreBookedInOrderInAMaximizedFrame)
{
    start({"/s/a.kar", "/s/b.kar"});
    EXPECT_EQ(frame().frameState(), WindowState::Maximized);
    EXPECT_EQ(fakes.library.booked, QStringList({"/s/a.kar", "/s/b.kar"}));
    EXPECT_TRUE(fakes.log.starting("PlaySong").isEmpty());
    // BookingFromCommandLine is back to false once the booking is done.
    EXPECT_FALSE(coreState().BookingFromCommandLine);
}

TEST_F(Startup, DemoWordsStartPresentationModeOnlyWhenTheyAreTheWholeLine)
{
    struct Case {
        QStringList args;
        QStringList calls;
    };
    // Lowercase "demo" gives mode 0 and "DEMOFULL" gives mode 1; "DEMO" followed by another
    // argument is not a demo line.
    const Case cases[] = {
        {{"demo"}, {"StartPresentationMode(0)"}},
        {{"DEMOFULL"}, {"StartPresentationMode(1)"}},
        {{"DEMO", "x"}, {}},
    };
    for (const Case &c : cases) {
        fakes.log.calls.clear();
        start(c.args);
        EXPECT_EQ(frame().frameState(), WindowState::Maximized);
        EXPECT_EQ(fakes.log.starting("StartPresentationMode"), c.calls)
            << c.args.join(' ').toStdString();
        main.reset();
    }
}

TEST_F(Startup, FirstStartShowsTheLanguageDialogAndEndsInPresentationMode)
{
    // Settings without a language: the dialog is shown and does nothing, which acts as Cancel, and
    // even with files on the line the start ends in presentation mode 0. RealTime and
    // TimerAccuracy turn the engine call's third value from 0 to -1 and its last from 10 to 5.
    home.writeFile("ZELVIO.INI", "[OPTIONS]\nRealTime=1\nTimerAccuracy=5\n");
    start({"/s/a.kar", "/s/b.kar"});
    EXPECT_EQ(fakes.log.starting("frmLanguage").size(), 1);
    EXPECT_EQ(Settings::instance().display.CurrentLanguage, 0) << "the dialog was cancelled";
    EXPECT_EQ(fakes.log.starting("StartPresentationMode"),
              QStringList({"StartPresentationMode(0)"}));
    EXPECT_EQ(fakes.log.starting("mMidiOutInit"), QStringList({"mMidiOutInit(-1,-1,-1,0,5)"}));

    // No RegistryUpdate key: one soft pass, then the key is "0".
    EXPECT_EQ(finishedPasses(), QStringList({"AssociateFiles(0," + QString(30, '*') + ")"}));
    IniFile ini(home.appFolder() + "ZELVIO.INI");
    EXPECT_EQ(ini.readString("SETUP", "RegistryUpdate", "missing"), "0");
    main.reset();
    passes.clear();
    // The key now reads "0", so a second start runs no pass.
    start();
    EXPECT_TRUE(finishedPasses().isEmpty());
}

TEST_F(Startup, FolderIsSeededBeforeTheDialogAndTheCurrentFolderStays)
{
    QFile::remove(home.appFolder() + "ZELVIO.INI");
    QDir().mkpath(data + "seed");
    QFile seed(data + "seed/programs.txt");
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write("Seeded Piano\n");
    seed.close();
    const QString before = QDir::currentPath();
    bool seededFirst = false;
    Main::Services s = services();
    // Records whether programs.txt had already been seeded when the dialog opened.
    s.languageDialog = [&](Settings &, IniFile &) {
        seededFirst = QFile::exists(home.appFolder() + "programs.txt");
    };
    main = std::make_unique<Main>(s);
    main->start({}, home.root());
    EXPECT_TRUE(seededFirst);
    EXPECT_EQ(coreState().ProgramNames[0], "Seeded Piano");
    // The current folder of the process is unchanged once start-up is over.
    EXPECT_EQ(QDir::currentPath(), before);
    // A cancelled first choice is not saved: the next start asks again.
    EXPECT_FALSE(IniFile(home.appFolder() + "ZELVIO.INI").hasKey("SETUP", "Language"));
}

// After the language dialog, so that a notice of the seeding is in the chosen language.
TEST_F(Startup, TheDemoLibraryIsPlacedAfterTheSeedingAndTheLanguageDialog)
{
    QFile::remove(home.appFolder() + "ZELVIO.INI");
    QDir().mkpath(data + "seed/Demo");
    QFile song(data + "seed/Demo/Song.kar");
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.close();
    Main::Services s = services();
    // Runs after the dialog; by then the seed's Demo folder has already been copied into the
    // program folder.
    s.seedDemoLibrary = [&](IniFile &ini) {
        fakes.log.add(QStringLiteral("seedDemoLibrary(%1)").arg(ini.path()));
        EXPECT_TRUE(QFile::exists(home.appFolder() + "Demo/Song.kar"));
    };
    main = std::make_unique<Main>(s);
    main->start({}, home.root());
    EXPECT_EQ(fakes.log.calls.mid(0, 2),
              QStringList({"frmLanguage", "seedDemoLibrary(" + home.appFolder() + "ZELVIO.INI)"}));
}

TEST_F(Startup, LanguageAndSettingsOfTheFileAreInForce)
{
    home.writeFile("lang/ZelMessI.txt", "1\tita\n");
    home.writeFile("Zelvio.ini", "[Setup]\nLanguage=1\nRegistryUpdate=0\n[OPTIONS]\nTimeLoad=9\n"
                                 "KaraokeRows=4\n[CHORUS]\nVocalistChannel=10\n");
    // Only the mixed-case settings file remains, and its values are the ones in force.
    QFile::remove(home.appFolder() + "ZELVIO.INI");
    start();
    const Settings &settings = Settings::instance();
    EXPECT_EQ(settings.display.CurrentLanguage, 1);
    EXPECT_EQ(coreState().WebLanguageCode, "ita");
    EXPECT_EQ(coreState().ProductsPage.right(15), "/ita/products/");
    // TimeLoad=9 is expected as 7 and VocalistChannel=10 as 9.
    EXPECT_EQ(settings.player.TimeLoad, 7);
    EXPECT_EQ(settings.display.KaraokeRows, 4);
    EXPECT_EQ(settings.player.VocalistChannel, 9);
    EXPECT_TRUE(fakes.log.starting("frmLanguage").isEmpty());
}

TEST_F(Startup, WorkFolderTablesAndTheEngineCallback)
{
    // Names are trimmed of spaces and tabs; the table always holds 128 entries, empty after the
    // file's lines.
    home.writeFile("programs.txt", "  Acoustic Grand Piano \nBright Piano\n\tElectric Grand\n");
    start();
    EXPECT_TRUE(QFileInfo(home.appFolder() + "Service").isDir());
    EXPECT_EQ(coreState().ServiceFolder, home.appFolder() + "Service");
    const QStringList &names = coreState().ProgramNames;
    ASSERT_EQ(names.size(), 128);
    EXPECT_EQ(names.mid(0, 3),
              QStringList({"Acoustic Grand Piano", "Bright Piano", "Electric Grand"}));
    EXPECT_EQ(names.mid(3), QStringList(125));
    EXPECT_EQ(coreState().NoteNamesSharp[3], "D#RE#");
    EXPECT_EQ(coreState().NoteNamesFlat[3], "EbMIb");
    EXPECT_EQ(coreState().NoteNamesFlat[1], "C#DO#");
    EXPECT_EQ(coreState().WebLanguageCode, "eng");

    main.reset();
    QFile::remove(home.appFolder() + "programs.txt");
    start();
    // With no programs.txt all 128 names are empty.
    EXPECT_EQ(coreState().ProgramNames, QStringList(128));
}

TEST_F(Startup, EngineThatCannotStartEndsWithMessage568)
{
    // An engine whose init returns 0 ends the start with code 1 and one critical box with message
    // 568, before any frame or window is loaded.
    fakes.engine.initResult = 0;
    EXPECT_EQ(start(), std::optional<int>(1));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "T568");
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Critical);
    EXPECT_EQ(main->mainWindow(), nullptr);
    EXPECT_TRUE(fakes.log.starting("frmPlay_Load").isEmpty());
}

TEST_F(Startup, ClosingTheWindowUnloadsInOrderAndFreesTheSocket)
{
    start();
    const QString socket = main->server()->path();
    EXPECT_TRUE(QFile::exists(socket));

    bool cancel = false;
    // While the program runs, unloading the lyric window is cancelled.
    fakes.lyrics.frmLyric_Unload(cancel);
    EXPECT_TRUE(cancel) << "the lyric window closes only with the program";

    fakes.log.calls.clear();
    EXPECT_TRUE(frame().close());
    EXPECT_TRUE(coreState().ProgramClosing);
    // Closing the frame stops everything, resets and closes MIDI output, and unloads frmMidiInfo,
    // in this order.
    EXPECT_EQ(fakes.log.calls,
              QStringList({"InterrompiTutto", "MPEGClose", "MidiReset(0)", "CloseMidiOutput",
                           "mMidiOutFinalize", "Unload frmMidiInfo"}));
    cancel = false;
    fakes.lyrics.frmLyric_Unload(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(QFile::exists(socket));

    // A new start is the first copy again.
    main.reset();
    // ProgramClosing stays set after a close, so it is cleared before starting again.
    coreState().ProgramClosing = false;
    start();
    ASSERT_NE(main->server(), nullptr);
    EXPECT_TRUE(main->server()->isListening());
}

TEST_F(Startup, ExitStopsTheSongThenTakesTheCloseRoad)
{
    start();
    // A loaded second video window adds "Unload frmVideo2" to the exit sequence.
    sharedState().lyrics.Video2Loaded = true;
    fakes.log.calls.clear();
    frame().menuItem("mnuExit")->trigger();
    // Exit first stops the song, then takes the same road as closing the window.
    EXPECT_EQ(fakes.log.calls, QStringList({"StopSong", "InterrompiTutto", "MPEGClose",
                                            "MidiReset(0)", "CloseMidiOutput", "mMidiOutFinalize",
                                            "Unload frmVideo2", "Unload frmMidiInfo"}));
    EXPECT_FALSE(frame().isVisible());
}

TEST_F(Startup, TheSoftPassRunsOnceInTheUsersFoldersAndAgainAfterAFailure)
{
    const QString entry = DesktopAssociations::desktopEntryPath();
    auto real = [](bool takeOver, const QString &mask) { return AssociateFiles(takeOver, mask); };
    home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=0\n");
    IniFile ini(home.appFolder() + "ZELVIO.INI");

    // A config folder that cannot be written: the pass fails and is not marked done.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    home.blockConfigHome();
    start({}, real);
    main->finishAssociationPass();
    // The failed pass leaves RegistryUpdate unwritten, so the next start tries again.
    EXPECT_EQ(ini.readString("SETUP", "RegistryUpdate", "missing"), "missing");
    qputenv("XDG_CONFIG_HOME", config);

    main.reset();
    // The entry is removed first, so its presence afterwards shows this start's pass wrote it.
    QFile::remove(entry);
    start({}, real);
    main->finishAssociationPass();
    EXPECT_TRUE(QFile::exists(entry)) << "the pass wrote the desktop entry";
    EXPECT_EQ(ini.readString("SETUP", "RegistryUpdate", "missing"), "0");

    main.reset();
    QFile::remove(entry);
    start({}, real);
    main->finishAssociationPass();
    // RegistryUpdate is now "0", so no pass runs and no entry appears.
    EXPECT_FALSE(QFile::exists(entry)) << "no second pass";
}

// A desktop whose xdg-mime does not answer until the test lets it: the main window and the
// demo are up after the language dialog while the pass still waits, and the pass is marked
// done only once it has ended.
TEST_F(Startup, AFirstStartShowsTheWindowAtOnceWhileASlowAssociationPassRuns)
{
    // The script logs its arguments to calls, waits at most 600 rounds of 0.1 s for the gate,
    // creates the gate itself, and then runs the test xdg-mime from standIns.
    const QString calls = home.root() + "/xdg-mime-calls";
    const QString gate = home.root() + "/xdg-mime-gate";
    // It waits for the gate, a minute at most (then opens it itself: a start that waits for
    // the pass fails below instead of hanging), and then answers as the stand-in.
    const QString stub = TempAppHome::writeFileAt(
        home.root() + "/slowbin/xdg-mime",
        QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\nn=0\n"
                       "while [ ! -e '%2' ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n + 1)); done\n"
                       ": >> '%2'\nexec '%3/xdg-mime' \"$@\"\n")
            .arg(calls, gate, standIns)
            .toUtf8());
    // The script must be executable to be found through PATH.
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Putting slowbin first in PATH makes the pass use the waiting script.
    qputenv("PATH", (home.root() + "/slowbin:").toUtf8() + path);
    QFile::remove(home.appFolder() + "ZELVIO.INI");

    Main::Services s = services();
    s.AssociateFiles = [](bool takeOver, const QString &mask) {
        return AssociateFiles(takeOver, mask);
    };
    // Setting a language confirms the first choice, so the start goes on to the pass.
    s.languageDialog = [](Settings &settings, IniFile &) { settings.display.CurrentLanguage = 0; };
    main = std::make_unique<Main>(s);
    main->start({}, home.root());
    // Everything is captured before the gate opens, while the pass is still blocked.
    const bool passStillRunning = main->associationPassRunning();
    const bool windowShown = frame().isVisible();
    IniFile ini(home.appFolder() + "ZELVIO.INI");
    const QString markBefore = ini.readString("SETUP", "RegistryUpdate", "missing");
    const bool gateWasShut = !QFile::exists(gate);

    // Opens the gate, then waits for the pass so its mark is written before the last check.
    TempAppHome::writeFileAt(gate, {});
    main->finishAssociationPass();
    qputenv("PATH", path);
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(passStillRunning) << "the window came before the pass ended";
    EXPECT_TRUE(gateWasShut) << "the start waited for the pass";
    EXPECT_EQ(markBefore, "missing");
    EXPECT_EQ(fakes.log.starting("StartPresentationMode"),
              QStringList({"StartPresentationMode(0)"}));
    QFile log(calls);
    EXPECT_TRUE(log.open(QIODevice::ReadOnly)) << "the pass went through the slow xdg-mime";
    EXPECT_EQ(ini.readString("SETUP", "RegistryUpdate", "missing"), "0");
}

// Start-up writes only what changed: a second start rewrites nothing. A file that cannot be
// written is named once, and kept as it was.
TEST_F(Startup, AStartWritesNothingUnchangedAndNamesASettingsFileItCannotWrite)
{
    const QString path = home.appFolder() + "ZELVIO.INI";
    const auto bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray settled = bytes();
    const QDateTime stamp = QFileInfo(path).lastModified();
    // The 20 ms wait makes any rewrite of the file show up in its timestamp.
    QTest::qWait(20);
    start();
    EXPECT_EQ(bytes(), settled);
    EXPECT_EQ(QFileInfo(path).lastModified(), stamp);

    main.reset();
    // Without RegistryUpdate the second start runs the pass, which then tries to write the
    // read-only file.
    const QByteArray pending = "[SETUP]\nLanguage=0\n"; // the association pass is due
    home.writeFile("ZELVIO.INI", pending);
    const ReadOnlyFile readOnly(path);
    if (!readOnly.active())
        GTEST_SKIP() << "no way to make a file read-only here";
    start();
    // One pass only, and the counting below expects a single notice.
    EXPECT_EQ(finishedPasses().size(), 1); // only the second start
    const QString notice = GetMessageText(MessageNumber::SettingsNotWritten) + path;
    const int shown = int(std::count_if(boxes.shown.begin(), boxes.shown.end(),
                                        [&](const auto &box) { return box.text == notice; }));
    // The notice may be shown in a box or in panel 2 of the frame, but exactly once in total.
    EXPECT_EQ(shown + (frame().panelText(2) == notice ? 1 : 0), 1);
    // The read-only file keeps its bytes as they were.
    EXPECT_EQ(bytes(), pending);
}

// A fresh program folder with the catalogues the build installs: every language can be chosen,
// and Italian chosen at the first start names the menus from then on.
TEST_F(Startup, ItalianChosenAtTheFirstStartNamesTheMenus)
{
    qunsetenv("ZELVIO_DATA"); // the installed data folder; the home restores the variable
    QFile::remove(home.appFolder() + "ZELVIO.INI");
    std::vector<bool> enabled;
    Main::Services s = services();
    // Uses the real dialog: records whether each option is enabled, then picks option 1 and
    // presses OK.
    s.languageDialog = [&](Settings &settings, IniFile &ini) {
        frmLanguage dialog(settings.display, ini);
        dialog.show();
        for (QRadioButton *option : dialog.optLanguage)
            enabled.push_back(option->isEnabled());
        dialog.optLanguage[1]->click();
        dialog.cmdLanguage->click();
    };
    main = std::make_unique<Main>(s);
    main->start({}, home.root());
    EXPECT_EQ(enabled, std::vector<bool>(LanguageCount, true));
    EXPECT_EQ(IniFile(home.appFolder() + "ZELVIO.INI").readInt("SETUP", "Language", -1), 1);
    // A first choice takes effect without a restart notice.
    EXPECT_TRUE(boxes.shown.isEmpty()) << "no restart notice on the first choice";

    main.reset();
    fakes.log.calls.clear();
    // Settings are reset so the second start takes the language from the saved file alone.
    Settings::instance().assign(Settings().values());
    start();
    EXPECT_TRUE(fakes.log.starting("frmLanguage").isEmpty());
    // The menus are named from the Italian catalogue, and no dialog is shown this time.
    EXPECT_EQ(frame().menuItem("mnuTop", 2)->text(), "&Lettore");
    EXPECT_EQ(frame().menuItem("mnuOptions", 9)->text(), "&Opzioni...");
    EXPECT_EQ(frame().menuItem("mnuExit")->text(), "&Esci");
}
