/*
 * Runs the whole program in a test on the built-in synthesizer engine, with fake message boxes,
 * beeper and media backend and a temporary application home. The constructor installs the engine
 * for the process, start() writes a minimal ini file and builds and starts the program, and the
 * destructor takes them down in the reverse order. start() has to come after construction, and the
 * engine has to be installed before any program exists.
 */
#pragma once

#include "app/Program.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/sound/SystemOutputDevices.h"
#include "support/FakeBeeper.h"
#include "support/FakeMediaBackend.h"
#include "support/FakeMessageBoxes.h"
#include "support/PlayerOnSynth.h"
#include "support/TempAppHome.h"
#include "support/ToneSource.h"

#include <QStringList>

#include <memory>

// The program on the built-in synthesizer, its stream going to the server this process names;
// through PulseAudio only, never ALSA, which could reach a sound card.
struct ProgramOnSink {
    ProgramOnSink() { installMidiEngine(&engine); }
    ~ProgramOnSink()
    {
        // The program goes first, so nothing in it uses the engine after it is finalized and
        // uninstalled.
        program.reset();
        engine.finalize();
        installMidiEngine(nullptr);
    }

    void start(const QStringList &arguments)
    {
        // Writing a file into it makes the empty folder exist, since CurDir in the ini file below
        // names it.
        home.writeFile("empty/.keep", "");
        home.writeFile("ZELVIO.INI", ("[SETUP]\nLanguage=0\nRegistryUpdate=0\n[DATABASE]\nCurDB=\n"
                                      "DBorFiles=0\nCurDir=" +
                                      home.appFolder() + "empty/\n")
                                         .toUtf8());
        Program::Platform platform;
        platform.media = &media;
        platform.socketPath = home.root() + "/runtime/zelvio-test";
        platform.languageDialog = [](Settings &, IniFile &) {};
        platform.AssociateFiles = [](bool, const QString &) { return true; };
        // The lambda captures this, so the fixture must outlive the program; the destructor resets
        // the program first, which keeps that true.
        platform.soundInput = [this] { return std::make_unique<ToneSource>(clock); };
        program = std::make_unique<Program>(platform);
        program->start(arguments, home.root());
    }

    TempAppHome home;
    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    FakeMediaBackend media;
    SteadyClock clock;
    SystemOutputDevices devices{SystemOutputDevices::Options{
        {}, [] { return std::string(PlayerOnSynth::SoundFont); }, {"pulseaudio"}}};
    TimedMidiEngine engine{clock, devices};
    std::unique_ptr<Program> program;
};
