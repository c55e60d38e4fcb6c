#include "core/startup/Main.h"
#include "core/LyricCounts.h"
#include "core/MidiHeaderReader.h"
#include "core/Settings.h"
#include "core/ZelRegistry.h"
#include "core/neighbours/DefaultCoreServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/Placeholders.h"
#include "core/presentation/PresentationMode.h"
#include "core/startup/PlatformEngine.h"
#include "dbtools/DbToolsWindows.h"
#include "dbtools/LibraryLink.h"
#include "library/DemoLibrary.h"
#include "library/LibraryDialogs.h"
#include "library/LibraryWindowServices.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/display/KaraokeDisplay.h"
#include "lyrics/linebuilder/KaraokeFormMeasurer.h"
#include "lyrics/linebuilder/LineBuilder.h"
#include "lyrics/window/frmLyric.h"
#include "mixer/MixerWindow.h"
#include "options/OptionsWindows.h"
#include "platform/AppFolder.h"
#include "platform/capture/WaveFormatAudio.h"
#include "platform/engine/Clock.h"
#include "platform/media/QtMediaBackend.h"
#include "platform/media/WaveAudioDevice.h"
#include "platform/singleinstance/InstanceSocket.h"
#include "playback/MidiFileHeaderReader.h"
#include "playback/SongState.h"
#include "playback/dispatch/PlayerDispatchHost.h"
#include "playback/dispatch/PlayerEventHandler.h"
#include "playback/media/MediaDevice.h"
#include "playback/player/SongPlayer.h"
#include "playback/player/frmPlay.h"
#include "playback/timers/QtTimerHost.h"
#include "recording/CaptureBackendFactory.h"
#include "recording/VidCap.h"
#include "recording/frmRecord.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

int main(int argc, char **argv)
{
    // Qt 6.4's FFmpeg media backend is broken on Debian 12; GStreamer is the one we ship with.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);

    setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
    Placeholders placeholders;
    placeholders.install(neighbours());
    LibraryWindowServices library(Settings::instance().display, Settings::instance().player);
    neighbours().library = &library;
    DataGridLink libraryLink([&library] { return library.window(); });
    DbToolsWindows dbtools(libraryLink, Settings::instance().display, ReadMidiFileInfo);
    neighbours().dbtools = &dbtools;
    OptionsWindows options;
    neighbours().options = &options;
    LyricsWindowServices lyrics(Settings::instance().display);
    neighbours().lyrics = &lyrics;
    PlatformEngine engine;

    // The player and what it plays a song with. Its window goes into the main frame when the
    // player loads, and the frame deletes it; without a frame it is deleted here.
    QtTimerHost timers;
    SteadyClock clock; // the engine's clock: steady_clock
    DefaultCoreServices core;
    // The mixer steps its fade-out on the player's timers by the engine's clock, and sends
    // through the player's MidiOutput1.
    MixerWindow mixer(Settings::instance(), timers, clock);
    mixer.setEngine(&engine);
    options.setEngine(&engine);
    neighbours().mixer = &mixer;
    SongState song;
    mixer.setSong(&song);
    // The song's lines are built into the lyrics display's store and measured on its picture.
    KaraokeFormMeasurer measurer(lyrics.renderer());
    LineBuilder lines(lyrics.lines, song, measurer, clock);
    // The player's event handler: the dispatch over the player, the shortcut dispatcher and
    // the mixer, printing the lyrics on the karaoke display.
    PlayerDispatchHost dispatchHost(core);
    PlayerEventHandler events(song, lyrics.display(), dispatchHost, dispatchHost,
                              Settings::instance(), clock);
    lyrics.display().setPrinter(&events.printer());
    lyrics.relocateLyrics = [&events] { events.RelocateToCurrentLyric(); };
    // Media songs (MP3, WAV, films, CD tracks) play on Qt Multimedia.
    QtMediaBackend mediaBackend;
    MediaDevice media(mediaBackend, Settings::instance().display);
    SongPlayer player({timers, clock, core, song, Settings::instance(), lines, *neighbours().mixer,
                       &lyrics.display(), &events, &media, &events.printer()});
    QPointer<frmPlay> window = new frmPlay(player);
    dispatchHost.setPlayer(&player);
    lyrics.setSongInfoSources(&song, &dispatchHost);
    events.songFacts = [&player] {
        return PlayerEventHandler::factsOf(player.songHeader(), player.maxBeat());
    };
    neighbours().player = &player;
    // The song book replays the song through the event handler and reads the sung rows.
    {
        SongBookCollector::Links &book = mixer.songBook().links();
        book.song = &song;
        book.processSongEvents = [&events](qint32 index) { events.ProcessSongEvents(index); };
        book.currentLyricLine = [&events] { return events.printer().CurrentLyricLine; };
        book.lyricSyllable = [&events] { return events.printer().LyricSyllable; };
        book.lyricRow = [&lyrics](int row) {
            const auto &rows = lyrics.display().rows().LyricRows;
            return row >= 0 && row < int(rows.size()) ? rows[std::size_t(row)] : QString();
        };
        book.setStatus = [&core](const QString &text) { core.setPanelText(2, text); };
    }

    // The recording window: sound through the "waveaudio" recorder from the sound input, or
    // the synthesizer's own sound when there is none; pictures through the capture object.
    WaveAudioDevice audioRecorder(
        [] {
            CaptureSetup setup;
            setup.audioBufferSize =
                std::uint32_t(std::max(0, Settings::instance().capture.AudioBufferSize));
            return CaptureSoundSource(setup, HasSoundInput());
        },
        AppFolder::path() + QStringLiteral("Service"));
    RecordingState recordingState;
    QtLibraryDialogs recordDialogs(nullptr);
    QPointer<frmRecord> recorder = new frmRecord(
        {timers, clock, Settings::instance().capture, Settings::instance().display, recordingState,
         audioRecorder, recordDialogs, core, MakeVidCap, &lyrics.renderer(), [&lyrics] {
             if (lyrics.window())
                 lyrics.window()->ReinitLyricWindow();
         }});
    neighbours().recorder = recorder.data();

    int exitCode = 0;
    {
        Main::Services services;
        services.engine = &engine;
        services.socketPath = instanceSocketPath();
        services.StartPresentationMode = StartPresentationMode;
        services.AssociateFiles = [](bool takeOver, const QString &mask) {
            return AssociateFiles(takeOver, mask);
        };
        services.FindZipProgram = FindZipProgram;
        services.seedDemoLibrary = [](IniFile &settings) { DemoLibrary::seed(settings); };
        Main program(services);
        exitCode = program.exec(app.arguments().mid(1), QDir::currentPath());
    }
    neighbours().player = nullptr;
    neighbours().recorder = nullptr;
    delete recorder.data();
    lyrics.setSongInfoSources(nullptr, nullptr);
    dispatchHost.setPlayer(nullptr);
    delete window.data();
    return exitCode;
}
