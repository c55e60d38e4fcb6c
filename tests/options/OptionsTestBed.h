/*
 * Builds the surroundings an options dialog test needs and hands out dialogs already past their
 * start delay. The constructor seeds the program folder, loads catalogue 0, makes the Service
 * folder, names all 128 programs and points the shared neighbour table at the bed's own fakes.
 * Because those pointers refer to members, nothing may use neighbours() through them after the bed
 * is gone. open() builds a frmOptions on the bed's settings, timers and scripted dialogs, then
 * runs the virtual clock past StartDelayMs so that work the dialog schedules on start has run
 * before the test looks. The fakes log what they are asked, for the test to check afterwards.
 */
#pragma once

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SharedState.h"
#include "options/OptionsDialogs.h"
#include "options/frmOptions.h"
#include "platform/AppFolder.h"
#include "platform/queue/VirtualClock.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeNeighbours.h"
#include "support/FakeTimerHost.h"
#include "support/TempAppHome.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <functional>
#include <memory>
#include <optional>

// Answers the options dialog's dialogs as a script says, and notes what they were asked.
class ScriptedOptionsDialogs : public OptionsDialogs {
public:
    std::optional<long> colour; // nothing: cancelled
    QString picture;
    QString savePath;
    std::function<void(QMenu &)> onPopup;
    QStringList colourTitles;
    QList<FileRequest> requests;

    // The second argument is ignored: every call answers the same scripted colour until the test
    // changes it, and the title is logged first.
    std::optional<long> chooseColour(const QString &title, long) override
    {
        colourTitles << title;
        return colour;
    }
    // Open and save requests go into the one list in call order, so a test can check both kinds of
    // request and their sequence.
    QString openPicture(const FileRequest &request) override
    {
        requests << request;
        return picture;
    }
    QString saveFile(const FileRequest &request) override
    {
        requests << request;
        return savePath;
    }
    // Without a script the menu returns with no action triggered.
    void popup(QMenu &menu) override
    {
        if (onPopup)
            onPopup(menu);
    }
};

// The main window's instrument popup: its five command items and one instrument.
class PatchMenuFrame : public MainFrame {
public:
    PatchMenuFrame()
    {
        // Each command item's text is its own index, and items maps that index to the action, e.g.
        // items[99] is the action titled "99".
        for (int index : {10, 20, 30, 40, 99})
            items[index] = menu.addAction(QString::number(index));
        // Piano is left out of items, so menuItem can never return it.
        menu.addAction("Piano");
    }
    double frameWidth() const override { return 12000; }
    double frameHeight() const override { return 9000; }
    WindowState frameState() const override { return WindowState::Normal; }
    double statusBarHeight() const override { return 0; }
    QString panelText(int) const override { return {}; }
    void setPanelText(int, const QString &) override {}
    QMdiArea *mdiArea() override { return nullptr; }
    QAction *menuItem(const QString &array, int index) const override
    {
        // QMap::value gives nullptr for an index not in the five, as for any array other than
        // mnuPatch.
        return array == "mnuPatch" ? items.value(index) : nullptr;
    }
    QMenu *menuNamed(const QString &name) const override
    {
        // The interface is const but hands out a modifiable menu, hence the const_cast on this
        // member.
        return name == "PPatch" ? const_cast<QMenu *>(&menu) : nullptr;
    }
    QMenu menu;
    QMap<int, QAction *> items;
};

// The lyric window's desktop list as the options dialog adds to it.
class DesktopListLyrics : public PlaceholderLyrics {
public:
    void addKaraokeDesktop(const QString &name) override { added << name; }
    QStringList added;
};

// The player as the options dialog asks it: no song loaded, no output object; resets logged.
class ResetLogPlayer : public PlaceholderPlayer {
public:
    QStringList resets;
    // The kind is logged as decimal text, e.g. MidiReset(2) adds "2".
    void MidiReset(int kind) override { resets << QString::number(kind); }
    bool isEnabled(Button) const override { return false; }
};

// The recording window's two boxes; setting one is logged.
class BoxRecorder : public RecorderServices {
public:
    int audio = 0, video = 0;
    QStringList sets;
    bool captureBackground = false;
    QString savedBackPicture;
    // Any box other than chkAudio reads the video value.
    int value(RecordBox box) const override { return box == chkAudio ? audio : video; }
    void setValue(RecordBox box, int v) override
    {
        (box == chkAudio ? audio : video) = v;
        // Each set is logged as it happens, e.g. setValue(chkVideo, 1) adds "chkVideo=1".
        sets << QStringLiteral("%1=%2").arg(box == chkAudio ? "chkAudio" : "chkVideo").arg(v);
    }
    bool CaptureBackground() const override { return captureBackground; }
    QString SavedBackPicture() const override { return savedBackPicture; }
};

// What the options dialog stands on: a program folder with its Service folder, the English
// catalogue, fakes of every neighbour, and timers on a virtual clock.
struct OptionsTestBed {
    OptionsTestBed()
    {
        AppFolder::seed();
        InitLanguages();
        useLanguageCatalogue(0);
        coreState().ServiceFolder = home.appFolder() + "Service";
        QDir().mkpath(coreState().ServiceFolder);
        // Fills indices 0 to 127, e.g. ProgramNames[5] becomes "Program 5".
        for (int p = 0; p < 128; ++p)
            coreState().ProgramNames[p] = QStringLiteral("Program %1").arg(p);
        neighbours().player = &player;
        neighbours().frame = &frame;
        neighbours().lyrics = &lyrics;
        neighbours().recorder = &recorder;
    }

    std::unique_ptr<frmOptions> open(std::function<void()> driverTest = {},
                                     std::function<bool(frmOptions &)> save = {})
    {
        auto dialog = std::make_unique<frmOptions>(
            frmOptions::Services{settings, timers, dialogs, QStringLiteral("PCM; 22.050 kHz"),
                                 std::move(driverTest), std::move(save)});
        // Advances the virtual clock by exactly the start delay, so timers due by then have fired
        // when the dialog is returned.
        timers.runUntil(timers.nowMs() + frmOptions::StartDelayMs);
        return dialog;
    }
    // ServiceFolder has no closing slash, so one is added, e.g. service("a.txt") gives
    // ServiceFolder + "/a.txt".
    QString service(const QString &name) const { return coreState().ServiceFolder + "/" + name; }

    // Being declared first, home is built before and destroyed after every other member.
    TempAppHome home;
    FakeNeighbours fakes;
    FakeMessageBoxes boxes;
    VirtualClock clock;
    // clock is declared above timers so that it exists when timers is built on it.
    FakeTimerHost timers{clock};
    Settings settings;
    ScriptedOptionsDialogs dialogs;
    ResetLogPlayer player;
    PatchMenuFrame frame;
    DesktopListLyrics lyrics;
    BoxRecorder recorder;
};
