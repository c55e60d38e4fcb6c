#pragma once

#include "app/Program.h"
#include "support/FakeBeeper.h"
#include "support/FakeMediaBackend.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeTimerHost.h"
#include "support/StreamedSynthHarness.h"
#include "support/TempAppHome.h"
#include "support/ToneSource.h"

#include <QCoreApplication>

#include <memory>

// The program as main() makes it, on the built-in synthesizer playing into stand-in sound
// server streams (ScriptedAudioStreams) on a virtual clock, which the player's timers run on.
struct ProgramOnStreams {
    explicit ProgramOnStreams(ScriptedAudioStreams::Script script = {}) : synth(script) {}
    ~ProgramOnStreams() { program.reset(); }

    // Starts the program without a song; `options` adds lines to the [OPTIONS] section.
    void start(const QString &options = QString())
    {
        home.writeFile("empty/.keep", "");
        home.writeFile("ZELVIO.INI", ("[SETUP]\nLanguage=0\nRegistryUpdate=0\n[OPTIONS]\n" +
                                      options + "\n[DATABASE]\nCurDB=\nDBorFiles=0\nCurDir=" +
                                      home.appFolder() + "empty/\n")
                                         .toUtf8());
        Program::Platform platform;
        platform.clock = &synth.clock;
        platform.timers = &timers;
        platform.media = &media;
        platform.socketPath = home.root() + "/runtime/zelvio-test";
        platform.languageDialog = [](Settings &, IniFile &) {};
        platform.AssociateFiles = [](bool, const QString &) { return true; };
        platform.soundInput = [this] { return std::make_unique<ToneSource>(synth.clock); };
        program = std::make_unique<Program>(platform);
        program->start({}, home.root());
    }

    qint64 nowMs() const { return timers.nowMs(); }
    // Moves time on a millisecond at a time, the window's events handled after each.
    void runFor(qint64 ms)
    {
        const qint64 until = nowMs() + ms;
        QCoreApplication::processEvents();
        while (nowMs() < until) {
            timers.runUntil(nowMs() + 1);
            QCoreApplication::processEvents();
        }
    }

    TempAppHome home;
    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    FakeMediaBackend media;
    StreamedSynthHarness synth;
    FakeTimerHost timers{synth.clock};
    std::unique_ptr<Program> program;
};
