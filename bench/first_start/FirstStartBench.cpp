// The first start in a fresh home, as a host meets it. The program runs as a process of its
// own with an empty program folder (ZELVIO_HOME) and fresh home, cache, configuration and
// runtime folders, so the media framework's plug-in cache is absent too; its sound goes to
// the null sink of a private PulseAudio server.
// 1. The time from the process's start to the language question on the screen: the program as
//    main() assembles it (this file run with --ask-language), whose language dialog tells when
//    it shows. Then the same in a fresh program folder with the media cache of an earlier
//    start in place. Goal: within 1 s.
// 2. A one-file start of a KAR song (what a double click in a file manager does) in a fresh
//    home whose settings hold only the language: the time from the program's start to the
//    first sound in the sink's monitor, the song's first note being due at once. Then the same
//    with the media cache in place. The program started is the one built beside, or the one
//    named by the first argument (another build, to compare).
// 3. The first media song (an MP3) in a fresh home: a one-file start of a silent KAR song (the
//    recording window stays hidden, so nothing has started the media framework yet), and once
//    its window has settled the MP3 is played as the library plays it. The program (this file
//    run with --first-media-song) times its own event loop: the window's longest stall from the
//    MP3's request until a second after its first sound; and the time from the request to that
//    sound. Then the same with the media cache in place. Goal: no stall of 250 ms or more.
// 4. An ordinary start in a fresh home whose settings hold only the language (this file run
//    with --ordinary-start): how long the program's start holds the window it shows (its
//    recording window looks for capture drivers, which starts the media framework), and the
//    window's longest stall in the 3 s after. Then the same with the media cache in place.

#include "app/Program.h"
#include "core/neighbours/SongRequest.h"
#include "core/startup/Main.h"
#include "playback/player/SongPlayer.h"
#include "support/KaraokeSong.h"
#include "support/OffscreenPlatform.h"
#include "support/PulseAudioServer.h"
#include "support/SinkRecording.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char *AskLanguage = "--ask-language";
constexpr const char *Asked = "asked";
constexpr const char *FirstMediaSong = "--first-media-song";
constexpr const char *Requested = "requested";
constexpr const char *Stall = "stall ";
constexpr const char *OrdinaryStart = "--ordinary-start";
constexpr const char *Started = "started ";
constexpr int GiveUpMs = 60000;

// The program as main() makes it, whose language dialog says on the standard output that it
// shows, and ends the process there.
int askLanguage(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    Program::Platform platform;
    platform.languageDialog = [](Settings &settings, IniFile &ini) {
        QTimer::singleShot(0, [] {
            std::puts(Asked);
            std::fflush(stdout);
            std::_Exit(0);
        });
        Main::showLanguageDialog(settings, ini);
    };
    Program program(platform);
    return program.exec({}, QDir::currentPath());
}

// The program as main() makes it, started with the song `argv[2]` on its own. Once its window
// has settled it plays the media song `argv[3]` as the library does and says so on the standard
// output; from then on it times its event loop and says each new longest stall ("stall <ms>"),
// until the benchmark ends it.
int playFirstMediaSong(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    const QString media = QString::fromLocal8Bit(argv[3]);
    Program program;
    if (const std::optional<int> code =
            program.start({QString::fromLocal8Bit(argv[2])}, QDir::currentPath()))
        return *code;
    constexpr int SettleMs = 1500;
    constexpr int BeatMs = 5;
    QElapsedTimer sinceBeat;
    qint64 longest = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 gap = sinceBeat.restart();
        if (gap <= longest)
            return;
        longest = gap;
        std::printf("%s%lld\n", Stall, qint64(longest));
        std::fflush(stdout);
    });
    QTimer::singleShot(SettleMs, [&] {
        std::puts(Requested);
        std::fflush(stdout);
        sinceBeat.start();
        beat.start(BeatMs);
        program.player().PlaySong(SongRequest::ofFile(media, SongRequest::Origin::Library));
    });
    return app.exec();
}

// The program as main() makes it in an ordinary start: says how long its start took
// ("started <ms>"), then times its event loop for 3 s and says its longest stall, and ends.
int timeOrdinaryStart(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    Program program;
    QElapsedTimer timer;
    timer.start();
    if (const std::optional<int> code = program.start({}, QDir::currentPath()))
        return *code;
    std::printf("%s%lld\n", Started, qint64(timer.elapsed()));
    constexpr int BeatMs = 5;
    constexpr int WatchMs = 3000;
    QElapsedTimer sinceBeat;
    sinceBeat.start();
    qint64 longest = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout,
                     [&] { longest = std::max(longest, sinceBeat.restart()); });
    beat.start(BeatMs);
    QTimer::singleShot(WatchMs, [&] {
        std::printf("%s%lld\n", Stall, qint64(longest));
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}

// A home of its own for one start: the program folder, the home, cache, configuration, data
// and runtime folders. `cache` is the cache folder to use, a fresh one when empty.
class FreshHome {
public:
    explicit FreshHome(const QString &cache = QString())
        : m_cache(cache.isEmpty() ? m_dir.path() + "/cache" : cache)
    {
        for (const char *folder : {"app", "home", "config", "data", "runtime"})
            QDir().mkpath(m_dir.path() + "/" + folder);
        QDir().mkpath(m_cache);
        QFile::setPermissions(m_dir.path() + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString cache() const { return m_cache; }
    QString appFolder() const { return m_dir.path() + "/app/"; }
    // Where a program started from the desktop finds itself.
    QString homeFolder() const { return m_dir.path() + "/home"; }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The media framework's own cache stays where a host has it: in the cache folder.
        for (const char *name : {"GST_REGISTRY", "GST_REGISTRY_1_0", "GST_REGISTRY_UPDATE"})
            env.remove(name);
        env.insert("ZELVIO_HOME", m_dir.path() + "/app");
        env.insert("HOME", m_dir.path() + "/home");
        env.insert("XDG_CACHE_HOME", m_cache);
        env.insert("XDG_CONFIG_HOME", m_dir.path() + "/config");
        env.insert("XDG_DATA_HOME", m_dir.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", m_dir.path() + "/runtime");
        return env;
    }

private:
    QTemporaryDir m_dir;
    QString m_cache;
};

void endProcess(QProcess &process)
{
    process.kill();
    process.waitForFinished(5000);
}

// The time from the start of a first start to its language question, -1 when none came.
double toLanguageQuestion(const FreshHome &home)
{
    QProcess program;
    program.setProcessEnvironment(home.environment());
    program.setWorkingDirectory(home.homeFolder());
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    program.start(QCoreApplication::applicationFilePath(), {AskLanguage});
    QByteArray said;
    while (timer.elapsed() < GiveUpMs && program.state() != QProcess::NotRunning) {
        program.waitForReadyRead(5);
        said += program.readAllStandardOutput();
        if (said.contains(Asked))
            break;
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    said += program.readAllStandardOutput();
    endProcess(program);
    return said.contains(Asked) ? ms : -1;
}

// A sample above this (about -50 dBFS) is sound.
constexpr int Audible = 100;

// The time from the start of a one-file start of `song` to its first sound, -1 when none came.
double toFirstSound(const PulseAudioServer &server, const FreshHome &home, const QString &song,
                    const QString &zelvio)
{
    QFile settings(home.appFolder() + "ZELVIO.INI");
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[SETUP]\nLanguage=0\n") < 0)
        return -1;
    settings.close();
    SinkRecording recording(server);
    if (!recording.start()) {
        std::printf("  %s\n", qPrintable(recording.error()));
        return -1;
    }
    QProcess program;
    program.setProcessEnvironment(home.environment());
    program.setWorkingDirectory(home.homeFolder());
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    const qint64 anchor = recording.poll();
    program.start(zelvio, {song});
    qint64 onset = -1;
    while (onset < 0 && timer.elapsed() < GiveUpMs && program.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        recording.poll();
        onset = recording.firstAbove(anchor, Audible);
    }
    endProcess(program);
    return onset < 0 ? -1 : SinkRecording::msOfSamples(onset - anchor);
}

// A number the program said after `label`, -1 when it did not say it.
double saidNumber(const QByteArray &said, const char *label)
{
    const qsizetype at = said.lastIndexOf(label);
    if (at < 0)
        return -1;
    const qsizetype from = at + qsizetype(qstrlen(label));
    const qsizetype end = said.indexOf('\n', from);
    return said.mid(from, end < 0 ? -1 : end - from).trimmed().toDouble();
}

// The first media song after a one-file start in `home`: the window's longest stall from the
// song's request until a second after its first sound, and the time from the request to
// that sound; {-1, -1} when it did not sound.
struct MediaSongStart {
    double stallMs = -1;
    double soundMs = -1;
};
MediaSongStart firstMediaSong(const PulseAudioServer &server, const FreshHome &home,
                              const QString &silentSong, const QString &media)
{
    QFile settings(home.appFolder() + "ZELVIO.INI");
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[SETUP]\nLanguage=0\n") < 0)
        return {};
    settings.close();
    SinkRecording recording(server);
    if (!recording.start()) {
        std::printf("  %s\n", qPrintable(recording.error()));
        return {};
    }
    QProcess program;
    program.setProcessEnvironment(home.environment());
    program.setWorkingDirectory(home.homeFolder());
    program.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    program.start(QCoreApplication::applicationFilePath(), {FirstMediaSong, silentSong, media});
    QByteArray said;
    qint64 anchor = -1;
    qint64 requestedAt = -1;
    qint64 onset = -1;
    qint64 heardAt = -1;
    constexpr int AfterSoundMs = 1000;
    while (timer.elapsed() < GiveUpMs && program.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        said += program.readAllStandardOutput();
        const qint64 recorded = recording.poll();
        if (requestedAt < 0 && said.contains(Requested)) {
            requestedAt = timer.elapsed();
            anchor = recorded;
        }
        if (anchor >= 0 && onset < 0) {
            onset = recording.firstAbove(anchor, Audible);
            if (onset >= 0)
                heardAt = timer.elapsed();
        }
        if (heardAt >= 0 && timer.elapsed() > heardAt + AfterSoundMs)
            break;
    }
    said += program.readAllStandardOutput();
    endProcess(program);
    if (onset < 0) {
        std::printf("  the media song did not sound; the program said: %s\n", said.constData());
        return {};
    }
    MediaSongStart start;
    start.soundMs = SinkRecording::msOfSamples(onset - anchor);
    start.stallMs = std::max(0.0, saidNumber(said, Stall));
    return start;
}

// An ordinary start in `home`: how long the start held the window, and the longest stall in
// the 3 s after; {-1, -1} when the program did not say.
struct OrdinaryStartTimes {
    double startMs = -1;
    double stallMs = -1;
};
OrdinaryStartTimes ordinaryStart(const FreshHome &home)
{
    QFile settings(home.appFolder() + "ZELVIO.INI");
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[SETUP]\nLanguage=0\n") < 0)
        return {};
    settings.close();
    QProcess program;
    program.setProcessEnvironment(home.environment());
    program.setWorkingDirectory(home.homeFolder());
    program.setStandardErrorFile(QProcess::nullDevice());
    program.start(QCoreApplication::applicationFilePath(), {OrdinaryStart});
    program.waitForFinished(GiveUpMs);
    const QByteArray said = program.readAllStandardOutput();
    endProcess(program);
    return {saidNumber(said, Started), saidNumber(said, Stall)};
}

// Runs `once` `runs` times and prints the median and the worst; false when a run failed.
template <typename Once> bool report(const char *what, int runs, const char *goal, Once once)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = once();
        if (ms < 0) {
            std::printf("%-58s failed\n", what);
            return false;
        }
        times.push_back(ms);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%-58s %7.0f / %7.0f ms  %s\n   each:", what, sorted[sorted.size() / 2],
                sorted.back(), goal);
    for (double ms : times)
        std::printf(" %.0f", ms);
    std::printf("\n");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessSet();
    if (argc > 1 && qstrcmp(argv[1], AskLanguage) == 0)
        return askLanguage(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], FirstMediaSong) == 0)
        return playFirstMediaSong(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], OrdinaryStart) == 0)
        return timeOrdinaryStart(argc, argv);

    QCoreApplication app(argc, argv);
    // The program of the one-file start: the one built with this benchmark, or the one named.
    const QString zelvio =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZELVIO_PROGRAM);
    PulseAudioServer server; // the programs' sound server, as a desktop has one
    if (!server.running()) {
        std::printf("first_start_bench: no private PulseAudio server: %s\n",
                    qPrintable(server.error()));
        return 0;
    }
    constexpr int Runs = 5;
    std::printf("first start in a fresh home, %d runs (median / worst)\n", Runs);
    const auto freshStart = [] {
        const FreshHome home;
        return toLanguageQuestion(home);
    };
    const FreshHome cached;
    const auto cachedStart = [&cached] {
        const FreshHome home(cached.cache());
        return toLanguageQuestion(home);
    };
    bool ok = report("start to the language question", Runs, "goal: within 1000 ms", freshStart);
    ok &= toLanguageQuestion(cached) >= 0; // fills the media cache
    ok &= report("  the same, the media cache in place", Runs, "", cachedStart);

    QTemporaryDir dir;
    KaraokeSong song;
    song.lengthMs = 30'000;
    const QString songPath = dir.filePath("song.kar");
    song.writeFile(songPath);
    const auto freshPlay = [&] {
        const FreshHome home;
        return toFirstSound(server, home, songPath, zelvio);
    };
    const auto cachedPlay = [&] {
        const FreshHome home(cached.cache());
        return toFirstSound(server, home, songPath, zelvio);
    };
    ok &= report("one-file start of a KAR song to its first sound", Runs, "", freshPlay);
    ok &= report("  the same, the media cache in place", Runs, "", cachedPlay);

    const QString mp3 = dir.filePath("song.mp3");
    QProcess::execute("gst-launch-1.0",
                      {"-q", "audiotestsrc", "wave=sine", "samplesperbuffer=44100",
                       "num-buffers=30", "!", "audio/x-raw,rate=44100,channels=2", "!",
                       "audioconvert", "!", "lamemp3enc", "!", "filesink", "location=" + mp3});
    if (!QFile::exists(mp3)) {
        std::printf("no MP3 could be made (gst-launch-1.0 with lamemp3enc)\n");
        return 1;
    }
    KaraokeSong silent;
    silent.lengthMs = 30'000;
    silent.keys = {0}; // rests only
    const QString silentPath = dir.filePath("silent.kar");
    silent.writeFile(silentPath);
    std::vector<double> sounds;
    const auto freshMedia = [&] {
        const FreshHome home;
        const MediaSongStart start = firstMediaSong(server, home, silentPath, mp3);
        sounds.push_back(start.soundMs);
        return start.stallMs;
    };
    const auto cachedMedia = [&] {
        const FreshHome home(cached.cache());
        const MediaSongStart start = firstMediaSong(server, home, silentPath, mp3);
        sounds.push_back(start.soundMs);
        return start.stallMs;
    };
    const auto soundTimes = [&sounds] {
        std::printf("   its request to its first sound, ms:");
        for (double ms : sounds)
            std::printf(" %.0f", ms);
        std::printf("\n");
        sounds.clear();
    };
    ok &= report("first media song: the window's longest stall", Runs, "goal: under 250 ms",
                 freshMedia);
    soundTimes();
    ok &= report("  the same, the media cache in place", Runs, "", cachedMedia);
    soundTimes();

    std::vector<double> stalls;
    const auto stallsAfter = [&stalls] {
        std::printf("   the window's longest stall in the 3 s after, ms:");
        for (double ms : stalls)
            std::printf(" %.0f", ms);
        std::printf("\n");
        stalls.clear();
    };
    const auto startIn = [&stalls](const FreshHome &home) {
        const OrdinaryStartTimes times = ordinaryStart(home);
        stalls.push_back(times.stallMs);
        return times.stallMs < 0 ? -1 : times.startMs;
    };
    ok &= report("ordinary start: the start holding the window", Runs, "",
                 [&] { return startIn(FreshHome()); });
    stallsAfter();
    ok &= report("  the same, the media cache in place", Runs, "",
                 [&] { return startIn(FreshHome(cached.cache())); });
    stallsAfter();
    return ok ? 0 : 1;
}
