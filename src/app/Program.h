#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AudioRecordSource;
class ChannelMixer;
class Clock;
class CoreServices;
class IniFile;
class LibraryWindowServices;
class Main;
class MediaBackend;
class MixerWindow;
class SongPlayer;
class TimerHost;
class frmMain;
class frmPlay;
struct Settings;

// The whole program as one object: the library, the database tools, the options, the
// lyrics, the engine, the mixer, the player with its event handler, the media songs, the
// recorder and start-up, wired into the neighbour registry. main() makes one and runs it;
// a test makes one on a virtual clock and the engine's capture output and drives it the way
// a host does.
class Program {
public:
    // What differs between the program on a desktop and the program under test. A null or
    // empty member takes the desktop's own.
    struct Platform {
        const Clock *clock = nullptr;  // the engine's clock; the steady clock by default
        TimerHost *timers = nullptr;   // the player's and the mixer's timers; Qt timers
        MediaBackend *media = nullptr; // media songs; Qt Multimedia
        // Without `media`: the media framework's start, on a thread of its own, and the media
        // backend made on the window's thread once it has started; Qt Multimedia's own.
        std::function<void()> startMediaFramework;
        std::function<std::unique_ptr<MediaBackend>()> makeMediaBackend;
        std::optional<QString> socketPath; // where the copies meet; the user's runtime folder
        // The language dialog of a first start (modal by default).
        std::function<void(Settings &, IniFile &)> languageDialog;
        // The soft file-type association pass; the desktop's mimeapps.list by default.
        std::function<bool(bool takeOver, const QString &mask)> AssociateFiles;
        // The audio recorder's sound; the desktop's sound input, or else the synthesizer's own
        // sound, by default.
        std::function<std::unique_ptr<AudioRecordSource>()> soundInput;
    };

    Program();
    explicit Program(Platform platform);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Start-up with the program's arguments (without the program name): the exit code when
    // the process must end now, nothing when the program goes on running on events.
    std::optional<int> start(const QStringList &arguments, const QString &workingFolder);
    // start(), then the event loop; returns the exit code.
    int exec(const QStringList &arguments, const QString &workingFolder);

    // The parts a host reaches through the windows.
    SongPlayer &player();
    MixerWindow &mixer();
    ChannelMixer &channels();
    LibraryWindowServices &library();
    CoreServices &core();
    frmPlay *playerWindow() const;
    // The main window once start() has shown it; null before.
    frmMain *mainWindow() const;

private:
    struct Parts;
    std::unique_ptr<Parts> d;
    std::unique_ptr<Main> m_startup;
};
