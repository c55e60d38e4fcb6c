#include "core/startup/Main.h"
#include "core/LyricCounts.h"
#include "core/MidiHeaderReader.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/Placeholders.h"
#include "core/presentation/PresentationMode.h"
#include "core/startup/PlatformEngine.h"
#include "dbtools/DbToolsWindows.h"
#include "dbtools/LibraryLink.h"
#include "library/LibraryWindowServices.h"
#include "platform/singleinstance/InstanceSocket.h"
#include "playback/MidiFileHeaderReader.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    // Qt 6.4's FFmpeg media backend is broken on Debian 12; GStreamer is the one we ship with.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);

    setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
    Placeholders placeholders;
    placeholders.install(neighbours());
    LibraryWindowServices library;
    neighbours().library = &library;
    DataGridLink libraryLink([&library] { return library.window(); });
    DbToolsWindows dbtools(libraryLink, ReadMidiFileInfo);
    neighbours().dbtools = &dbtools;
    PlatformEngine engine;

    Main::Services services;
    services.engine = &engine;
    services.socketPath = instanceSocketPath();
    services.StartPresentationMode = StartPresentationMode;
    Main program(services);
    return program.exec(app.arguments().mid(1), QDir::currentPath());
}
