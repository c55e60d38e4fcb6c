#include "app/Program.h"

#include "core/LyricCounts.h"
#include "core/MidiHeaderReader.h"
#include "core/Settings.h"
#include "core/ZelRegistry.h"
#include "core/neighbours/DefaultCoreServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/presentation/PresentationMode.h"
#include "core/startup/Main.h"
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
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelMixerOutput.h"
#include "mixer/MixerWindow.h"
#include "options/OptionsWindows.h"
#include "platform/AppFolder.h"
#include "platform/capture/WaveFormatAudio.h"
#include "platform/db/SqliteFileGuard.h"
#include "platform/engine/HeardClock.h"
#include "platform/media/LazyMediaBackend.h"
#include "platform/media/QtMediaBackend.h"
#include "platform/media/WaveAudioDevice.h"
#include "platform/midifile/MidiFileApi.h"
#include "platform/queue/Clock.h"
#include "platform/singleinstance/InstanceSocket.h"
#include "platform/sound/SoundServerName.h"
#include "platform/ui/DialogFit.h"
#include "playback/MidiFileHeaderReader.h"
#include "playback/SongState.h"
#include "playback/dispatch/PlayerDispatchHost.h"
#include "playback/dispatch/PlayerEventHandler.h"
#include "playback/media/MediaDevice.h"
#include "playback/player/SongPlayer.h"
#include "playback/player/frmPlay.h"
#include "playback/timers/QtTimerHost.h"
#include "recording/CaptureBackendFactory.h"
#include "recording/Recorder.h"
#include "recording/VidCap.h"
#include "recording/frmRecord.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

namespace {

const Clock &clockOf(const Program::Platform &platform, const SteadyClock &own)
{
    return platform.clock ? *platform.clock : own;
}

TimerHost &timersOf(const Program::Platform &platform, QtTimerHost &own)
{
    return platform.timers ? *platform.timers : own;
}

std::unique_ptr<AudioRecordSource> desktopSoundInput()
{
    CaptureSetup setup;
    setup.audioBufferSize =
        std::uint32_t(std::max(0, Settings::instance().capture.AudioBufferSize));
    return CaptureSoundSource(setup, HasSoundInput());
}

} // namespace

// Declared in the order they are wired: each part may use the ones above it.
struct Program::Parts {
    explicit Parts(const Platform &platform);
    ~Parts();

    Platform platform;
    // Every dialog of the program opens inside its screen.
    DialogFitter dialogFit;
    SteadyClock ownClock;
    QtTimerHost ownTimers;
    std::unique_ptr<LazyMediaBackend> ownMedia;
    const Clock &clock;
    TimerHost &timers;

    LibraryWindowServices library{Settings::instance().display};
    DataGridLink libraryLink{[this] { return library.window(); }};
    DbToolsWindows dbtools{libraryLink, Settings::instance().display, ReadMidiFileInfo};
    OptionsWindows options;
    LyricsWindowServices lyrics{Settings::instance().display};
    PlatformEngine engine;
    DefaultCoreServices core;
    // The clock of what is heard: the engine's clock less the time the sound was held up.
    HeardClock heardClock{clock};
    // The mixer's channels send to the engine's tables and through the player's MidiOutput1,
    // and step their fade-out on the player's timers by the clock of what is heard, so that a
    // fade waits with the sound while it is held; its window shows them.
    EngineMixerOutput channelOutput;
    ChannelMixer channels{channelOutput, Settings::instance(), timers, heardClock};
    MixerWindow mixer{Settings::instance(), channels, timers, clock};
    SongState song;
    // The song's lines are built into the lyrics display's store and measured on its picture;
    // their countdowns, like the dispatch's, run on the clock of what is heard.
    KaraokeFormMeasurer measurer{lyrics.renderer()};
    LineBuilder lines{lyrics.lines, song, measurer, heardClock};
    // The player's event handler: the dispatch over the player, the shortcut dispatcher and
    // the mixer, printing the lyrics on the karaoke display.
    PlayerDispatchHost dispatchHost{core};
    PlayerEventHandler events{song,         lyrics.display(),     dispatchHost,
                              dispatchHost, Settings::instance(), heardClock};
    MediaDevice media;
    SongPlayer player;
    // The player's window goes into the main frame when the player loads, and the frame
    // deletes it; without a frame it is deleted with the program.
    QPointer<frmPlay> playerWindow;

    // The recorder: sound through the "waveaudio" recorder from the sound input, or the
    // synthesizer's own sound when there is none; pictures through the capture object. Its
    // window goes into the main frame at start-up, and the frame deletes it.
    WaveAudioDevice audioRecorder;
    RecordingState recordingState;
    QtLibraryDialogs recordDialogs{nullptr};
    Recorder recorder{
        {timers, clock, Settings::instance().capture, Settings::instance().display, recordingState,
         audioRecorder, recordDialogs, core, MakeVidCap, &lyrics.renderer(),
         [this] {
             if (lyrics.window())
                 lyrics.window()->ReinitLyricWindow();
         },
         [] { return QDateTime::currentDateTime(); },
         [this](std::function<void()> then) { afterMediaFrameworkStart(std::move(then)); }}};
    QPointer<frmRecord> recorderWindow;

private:
    MediaBackend &mediaBackend();
    // Runs `then` once the program's own media framework has started; at once on a given
    // media backend.
    void afterMediaFrameworkStart(std::function<void()> then);
    void wireSongBook();
};

Program::Parts::Parts(const Platform &given)
    : platform(given), clock(clockOf(given, ownClock)), timers(timersOf(given, ownTimers)),
      media(mediaBackend(), Settings::instance().display),
      player({timers, clock, core, song, Settings::instance(), lines, mixer, &lyrics.display(),
              &events, &media, &events.printer()}),
      audioRecorder(given.soundInput ? given.soundInput : desktopSoundInput,
                    AppFolder::path() + QStringLiteral("Service"))
{
    Neighbours &n = neighbours();
    n.library = &library;
    n.dbtools = &dbtools;
    n.options = &options;
    n.lyrics = &lyrics;
    n.mixer = &mixer;
    n.channels = &channels;
    n.chords = &mixer.chords().state();
    n.songBook = &mixer.songBook().state();
    mixer.setEngine(&engine);
    options.setEngine(&engine);
    mixer.setSong(&song);
    lyrics.display().setPrinter(&events.printer());
    lyrics.relocateLyrics = [this] { events.RelocateToCurrentLyric(); };

    playerWindow = new frmPlay(player);
    dispatchHost.setPlayer(&player);
    lyrics.setSongInfoSources(&song, &dispatchHost);
    events.songFacts = [this] {
        return PlayerEventHandler::factsOf(player.songHeader(), player.maxBeat());
    };
    n.player = &player;
    wireSongBook();

    recorderWindow = new frmRecord(recorder);
    n.recorder = &recorder;
}

Program::Parts::~Parts()
{
    Neighbours &n = neighbours();
    n.player = nullptr;
    n.recorder = nullptr;
    delete recorderWindow.data();
    lyrics.setSongInfoSources(nullptr, nullptr);
    dispatchHost.setPlayer(nullptr);
    delete playerWindow.data();
    // Nothing of this program stays registered for whatever comes after it.
    n = Neighbours{};
}

MediaBackend &Program::Parts::mediaBackend()
{
    if (platform.media)
        return *platform.media;
    // Made at the first media song: the media framework starts only then, away from the window.
    LazyMediaBackend::Start start = platform.startMediaFramework;
    if (!start)
        start = &QtMediaBackend::startFramework;
    LazyMediaBackend::Factory make = platform.makeMediaBackend;
    if (!make)
        make = [] { return std::make_unique<QtMediaBackend>(); };
    ownMedia = std::make_unique<LazyMediaBackend>(std::move(start), std::move(make));
    return *ownMedia;
}

void Program::Parts::afterMediaFrameworkStart(std::function<void()> then)
{
    if (ownMedia)
        ownMedia->whenStarted(std::move(then));
    else
        then();
}

// The song book replays the song through the event handler and reads the sung rows.
void Program::Parts::wireSongBook()
{
    SongBookCollector::Links &book = mixer.songBook().links();
    book.song = &song;
    book.processSongEvents = [this](qint32 index) { events.ProcessSongEvents(index); };
    book.currentLyricLine = [this] { return events.printer().CurrentLyricLine; };
    book.lyricSyllable = [this] { return events.printer().LyricSyllable; };
    book.lyricRow = [this](int row) {
        const auto &rows = lyrics.display().rows().LyricRows;
        return row >= 0 && row < int(rows.size()) ? rows[std::size_t(row)] : QString();
    };
    book.setStatus = [this](const QString &text) { core.setPanelText(2, text); };
}

Program::Program() : Program(Platform()) {}

Program::Program(Platform platform)
{
    // Before any sound library reads it: one the program cannot use would end the program.
    SoundServerName::dropUnusable();
    // Every database connection, the library's and QtSql's alike, goes through the guard.
    SqliteFileGuard::install();
    setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
    d = std::make_unique<Parts>(platform);

    Main::Services services;
    services.engine = &d->engine;
    if (platform.socketPath)
        services.socketPath = *platform.socketPath;
    else
        services.socketPath = instanceSocketPath(&services.refusedSocketFolder);
    if (platform.languageDialog)
        services.languageDialog = platform.languageDialog;
    services.StartPresentationMode = StartPresentationMode;
    services.AssociateFiles =
        platform.AssociateFiles ? platform.AssociateFiles : [](bool takeOver, const QString &mask) {
            return AssociateFiles(takeOver, mask);
        };
    services.FindZipProgram = FindZipProgram;
    services.seedDemoLibrary = [](IniFile &settings) { DemoLibrary::seed(settings); };
    m_startup = std::make_unique<Main>(services);
}

// Start-up goes first: closing it closes the frame, whose children the parts still know.
Program::~Program()
{
    m_startup.reset();
    d.reset();
}

std::optional<int> Program::start(const QStringList &arguments, const QString &workingFolder)
{
    return m_startup->start(arguments, workingFolder);
}

int Program::exec(const QStringList &arguments, const QString &workingFolder)
{
    // While the program starts, a reader thread makes a large song's memory present, so that
    // the first song played needs none of its own.
    startMidiFileWarmUp();
    return m_startup->exec(arguments, workingFolder);
}

SongPlayer &Program::player()
{
    return d->player;
}

MixerWindow &Program::mixer()
{
    return d->mixer;
}

ChannelMixer &Program::channels()
{
    return d->channels;
}

LibraryWindowServices &Program::library()
{
    return d->library;
}

CoreServices &Program::core()
{
    return d->core;
}

frmPlay *Program::playerWindow() const
{
    return d->playerWindow.data();
}

frmMain *Program::mainWindow() const
{
    return m_startup->mainWindow();
}
