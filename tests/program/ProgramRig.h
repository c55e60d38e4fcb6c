#pragma once

#include "app/Program.h"
#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/SharedState.h"
#include "platform/AppFolder.h"
#include "platform/db/DbConnection.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/ui/FileDialogs.h"
#include "support/EngineHarness.h"
#include "support/FakeBeeper.h"
#include "support/FakeMediaBackend.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeTimerHost.h"
#include "support/HeldStart.h"
#include "support/KaraokeSong.h"
#include "support/PlayerOnEngine.h"
#include "support/TempAppHome.h"
#include "support/ToneSource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

// The program as main() assembles it, in a private program folder, on the engine's capture
// output and a virtual clock; media songs on a scripted backend. Message boxes and beeps are
// recorded; the language is chosen without a dialog; the audio recorder hears a tone.
struct ProgramRig {
    // `outputPorts`: the output devices besides the mapper.
    explicit ProgramRig(int outputPorts = 0) : engine(outputPorts)
    {
        Settings::instance().assign(Settings().values());
        sharedState() = SharedState{};
        coreState().ShortcutInProgress = false;
        coreState().PresentationMode = false;
        coreState().ProgramClosing = false;
        media.answerAtOnce = true;
        FileDialogs::forgetHostSize(); // a session of its own
    }
    ~ProgramRig()
    {
        program.reset();
        Settings::instance().assign(Settings().values());
        sharedState() = SharedState{};
        coreState().PresentationMode = false;
        coreState().ProgramClosing = false; // a test that closed the program
        if (language != 0)
            useLanguageCatalogue(0); // the tests after it read English
    }

    // ZELVIO.INI of a host who has chosen `language` (English unless set) and looks at the
    // empty folder `empty/` in the file view; `extra` adds lines (whole sections).
    void writeSettings(const QString &extra = QString())
    {
        home.writeFile("empty/.keep", "");
        home.writeFile("ZELVIO.INI", ("[SETUP]\nLanguage=" + QString::number(language) +
                                      "\nRegistryUpdate=0\n"
                                      "[DATABASE]\nCurDB=\nDBorFiles=0\nCurDir=" +
                                      home.appFolder() + "empty/\n" + extra)
                                         .toUtf8());
    }

    // ZELVIO.INI of a host who has chosen `language` and whose library shows the song database
    // `database`; `extra` adds lines (whole sections).
    void writeDatabaseSettings(const QString &database, const QString &extra = QString())
    {
        home.writeFile("ZELVIO.INI", ("[SETUP]\nLanguage=" + QString::number(language) +
                                      "\nRegistryUpdate=0\n[DATABASE]\nCurDB=" + database +
                                      "\nDBorFiles=1\n" + extra)
                                         .toUtf8());
    }

    // A song of `seconds` whose melody is one key, so what is heard tells the songs apart.
    QString writeSong(const QString &name, int key, int seconds = 2)
    {
        return writeSongAt("songs/" + name, key, seconds);
    }
    // The same at `relative` in the program folder.
    QString writeSongAt(const QString &relative, int key, int seconds = 2)
    {
        KaraokeSong song;
        song.lengthMs = seconds * 1000;
        song.noteEveryMs = 250;
        song.keys = {key};
        return home.writeFile(relative, song.toBytes());
    }

    // A song database in the program folder with one row a song: {title, file}.
    QString writeDatabase(const QList<QStringList> &rows)
    {
        AppFolder::resolve();
        AppFolder::seed();
        const QString path = home.appFolder() + "songs.zdb";
        QFile::copy(home.appFolder() + "Database.new", path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        DbError error;
        auto db = openSongDatabase(path, error);
        for (const QStringList &row : rows)
            db->exec("INSERT INTO [All Songs] (Name, Author, MidiFile) VALUES (?, 'Test', ?)",
                     {row.value(0), row.value(1)});
        return path;
    }

    // The program as main() makes it, not started yet.
    void make()
    {
        Program::Platform platform;
        platform.clock = &engine.clock;
        platform.timers = &timers;
        if (lazyMedia) {
            platform.startMediaFramework = [this] { mediaStart.run(); };
            platform.makeMediaBackend = [this] {
                auto made = std::make_unique<FakeMediaBackend>();
                made->answerAtOnce = true;
                startedMedia = made.get();
                return made;
            };
        } else if (!ownMedia) {
            platform.media = &media;
        }
        if (!desktopSocket)
            platform.socketPath = socketPath();
        platform.languageDialog = [](Settings &, IniFile &) {};
        platform.AssociateFiles = [](bool, const QString &) { return true; };
        platform.soundInput = [this] { return std::make_unique<ToneSource>(engine.clock); };
        program = std::make_unique<Program>(platform);
    }
    void start(const QStringList &arguments)
    {
        if (!program)
            make();
        program->start(arguments, home.root());
    }

    // Where a second copy meets the program (unless `desktopSocket`).
    QString socketPath() const { return home.root() + "/runtime/zelvio-test"; }

    // A key typed into one of the program's windows.
    void press(int key) { program->core().ExecuteShortcut(key); }

    qint64 now() const { return timers.nowMs(); }
    // Moves time on a millisecond at a time, letting the engine's callbacks in; `eachMs`
    // runs after each step (a media song's position moves on there).
    void runFor(qint64 ms)
    {
        const qint64 until = now() + ms;
        QCoreApplication::processEvents();
        while (now() < until) {
            timers.runUntil(now() + 1);
            if (eachMs)
                eachMs();
            QCoreApplication::processEvents();
        }
    }

    // runFor() in steps until `done`; false when it is not done within `realMs` of real time
    // (what a thread of the program does takes real time).
    bool runUntil(const std::function<bool()> &done, int realMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > realMs)
                return false;
            runFor(10);
        }
        return true;
    }

    // runFor() at the pace of real time until `done`; false when it is not done within `realMs`.
    // A media song on its own framework plays in real time, and its ticks come on the clock.
    bool runAlongRealTime(const std::function<bool()> &done, int realMs)
    {
        QElapsedTimer timer;
        timer.start();
        const qint64 from = now();
        while (!done()) {
            if (timer.elapsed() > realMs)
                return false;
            const qint64 behind = from + timer.elapsed() - now();
            if (behind > 0) {
                runFor(std::min<qint64>(behind, 10));
            } else {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(1);
            }
        }
        return true;
    }

    // The note-ons the output received, with their channel and the time they went out.
    struct Note {
        int channel = 0;
        int key = 0;
        qint64 ms = 0;
    };
    QList<Note> heard()
    {
        engine.clock.settle();
        QList<Note> notes;
        for (const auto &m : engine.capture().messages())
            if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] > 0)
                notes.append({m.bytes[0] & 0x0F, m.bytes[1], m.sentMs()});
        return notes;
    }
    // The keys heard in order, each run of one key once: {60, 64, 67} for three songs.
    QList<int> songsHeard()
    {
        QList<int> keys;
        for (const Note &n : heard())
            if (keys.isEmpty() || keys.last() != n.key)
                keys << n.key;
        return keys;
    }
    QList<Note> heardOf(int key)
    {
        QList<Note> notes;
        for (const Note &n : heard())
            if (n.key == key)
                notes << n;
        return notes;
    }

    int language = 0; // [SETUP] Language of writeSettings
    TempAppHome home;
    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    EngineHarness engine;
    FakeTimerHost timers{engine.clock};
    FakeMediaBackend media;
    // Set before make(): media songs on the program's own backend, made at the first media
    // song once the media framework has started; the start is `mediaStart`, held until the
    // test lets it go, and the backend made after it `startedMedia`, answering opens at once.
    bool lazyMedia = false;
    HeldStart mediaStart;
    FakeMediaBackend *startedMedia = nullptr;
    // Set before make(): media songs on the program's own media framework, as main() has them.
    bool ownMedia = false;
    std::function<void()> eachMs;
    // The copies meet where main() puts their socket (the runtime or temporary folder of the
    // environment), not in the rig's own runtime folder.
    bool desktopSocket = false;
    std::unique_ptr<Program> program;
};
