#include "support/PlayerHarness.h"

#include "core/neighbours/Neighbours.h"
#include "core/neighbours/RecorderServices.h"
#include "platform/guarded/BlockingCallPool.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/sound/FluidSynthOutput.h"
#include "platform/sound/SystemOutputDevices.h"
#include "playback/timers/QtTimerHost.h"
#include "support/KaraokeSong.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>

using namespace std::chrono_literals;

namespace {
// A recording window that notes what the player's reader had open when it was called.
class OpenFileRecorder : public RecorderServices {
public:
    explicit OpenFileRecorder(SongPlayer &player) : m_player(player) {}
    bool SyncRecordStart() override
    {
        openFiles << m_player.Midifile1().MessageCount();
        return false;
    }
    QList<qint32> openFiles;

private:
    SongPlayer &m_player;
};
} // namespace

TEST(PlayerRoad, AKarSongPlaysEveryNoteOnTimeWhileItIsStillBeingRead)
{
    PlayerHarness h;
    // Every step of the GUI thread takes 2 ms, so reading the whole song takes longer than
    // getting its first note out.
    h.timers.setCallbackCostMs(2);
    OpenFileRecorder recorder(h.player);
    neighbours().recorder = &recorder;
    KaraokeSong song; // 20 s, a note every 250 ms, a syllable every 500 ms
    ASSERT_TRUE(song.gsReset && song.bankSelects);
    h.play(h.writeSong("road.kar", song.toBytes()));
    EXPECT_EQ(recorder.openFiles, QList<qint32>{0}); // once, before the file opened

    // The first note sounds while the table is still being read.
    qint32 tableAtFirstNote = -1;
    bool buildingAtFirstNote = false;
    while (h.now() < 3000 && tableAtFirstNote < 0) {
        h.runFor(1);
        if (!h.notesOut().isEmpty()) {
            tableAtFirstNote = h.song.Table.MsgCount;
            buildingAtFirstNote = h.song.LoadingControls;
        }
    }
    ASSERT_GE(tableAtFirstNote, 0);
    EXPECT_LT(tableAtFirstNote, h.player.Midifile1().MessageCount());
    EXPECT_TRUE(buildingAtFirstNote);

    h.runUntil(25000);
    const auto notes = h.notesOut();
    const QList<int> times = song.noteTimes();
    ASSERT_EQ(notes.size(), times.size());
    const qint64 offset = notes[0].sentMs - times[0];
    for (int i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].key, song.keyAt(i)) << i;
        EXPECT_EQ(notes[i].sentMs - times[i], offset) << i;
    }
    // With "play the whole list" off, the end stops the song.
    EXPECT_EQ(sharedState().player.CurrentFileType, 0);
    EXPECT_FALSE(sharedState().player.Playing);
    EXPECT_TRUE(h.fakes.log.calls.contains("RestoreMasterVolume"));
    neighbours().recorder = nullptr;
}

TEST(PlayerRoad, TheSongStartsAtTheRequestAndItsFirstNoteAtItsOwnTime)
{
    PlayerHarness h;
    KaraokeSong song;
    h.runFor(100);
    const qint64 requested = h.now();
    h.play(h.writeSong("prompt.kar", song.toBytes()));
    // No step waits for a fixed time: when none takes time, the engine starts at once.
    h.timers.runUntil(requested);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sharedState().player.Playing);
    EXPECT_GE(mMidiOutPosition(), 0);

    h.runUntil(requested + 3000);
    const auto notes = h.notesOut();
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_EQ(notes[0].sentMs - requested, song.noteTimes()[0] - h.song.Table.StartOffset);
}

TEST(PlayerRoad, ARequestWhileTheFileIsReadPlaysInsteadOfIt)
{
    PlayerHarness h;
    KaraokeSong first; // long enough that reading it takes a while
    first.lengthMs = 120'000;
    first.noteEveryMs = 20;
    first.noteLengthMs = 19;
    first.extraControllersPerNote = 18;
    KaraokeSong second;
    second.keys = {48, 50};
    const QString firstPath = h.writeSong("first.kar", first.toBytes());
    const QString secondPath = h.writeSong("second.kar", second.toBytes());
    // The second request comes from the event loop, which runs while the first file is read.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { h.play(secondPath, "Second"); }, Qt::QueuedConnection);
    h.play(firstPath, "First");
    h.runFor(3000);

    EXPECT_EQ(h.player.Midifile1().FileName(), secondPath);
    const auto notes = h.notesOut();
    ASSERT_FALSE(notes.isEmpty());
    for (const auto &note : notes)
        EXPECT_TRUE(note.key == 48 || note.key == 50) << note.key;
    EXPECT_TRUE(sharedState().player.Playing);
}

// The song file is read on one of the long-lived reader threads: one held by a read of a
// stalled folder leaves the next song to another.
TEST(PlayerRoad, ASongOpensWhileAReadOfAStalledFolderHoldsAReaderThread)
{
    PlayerHarness h;
    auto release = std::make_shared<std::promise<void>>();
    const std::shared_future<void> released = release->get_future().share();
    ASSERT_FALSE(BlockingCallPool::instance().run([released] { released.wait(); }, 10ms));
    KaraokeSong song;
    h.play(h.writeSong("song.kar", song.toBytes()));
    h.runFor(3000);
    EXPECT_FALSE(h.notesOut().isEmpty());
    EXPECT_TRUE(sharedState().player.Playing);
    release->set_value();
}

// The program's engine on the steady clock with the built-in synthesizer (TimGM6mb, no audio
// driver: it renders silently and keeps what it rendered), the player's timers on QTimer.
TEST(PlayerRoad, AShortKarSoundsThroughTheSynthesizerOnTheRealClock)
{
    TempAppHome home;
    FakeNeighbours fakes;
    FakeMessageBoxes boxes;
    FakeCoreServices core;
    InitLanguages();
    useLanguageCatalogue(0);
    fakes.channels.setMasterControllers({{7, 10, 93, 91}, {}, {}});

    SteadyClock clock;
    SystemOutputDevices devices(SystemOutputDevices::Options{
        {},
        [] { return std::string("/usr/share/sounds/sf2/TimGM6mb.sf2"); },
        {},
        "/nonexistent/seq",
        true});
    TimedMidiEngine engine(clock, devices);
    installMidiEngine(&engine);
    {
        QtTimerHost timers;
        SongState song;
        Settings settings;
        settings.player.CallBack = true;
        FakeLyricLineBuilder lines{&song.Table};
        FakeLyricsDisplay lyrics;
        RecordingSongEvents handler;
        SongPlayer player{
            {timers, clock, core, song, settings, lines, fakes.mixer, &lyrics, &handler}};
        frmPlay window{player};
        ASSERT_NE(mMidiOutInit(-1, 0, 0, -1, settings.player.TimerAccuracy,
                               &registeredMidiEngineCallback),
                  0);
        player.InitResetSysex();
        ASSERT_TRUE(player.device().OpenMidiOutDevice());

        KaraokeSong kar;
        kar.lengthMs = 5000;
        const QString path = home.writeFile("songs/short.kar", kar.toBytes());
        player.PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));

        // Runs the event loop until the song has stopped by itself (at most 20 s).
        QElapsedTimer waited;
        waited.start();
        bool started = false;
        while (waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            started = started || sharedState().player.Playing;
            if (started && sharedState().player.CurrentFileType == 0)
                break;
        }
        EXPECT_TRUE(started);
        EXPECT_EQ(sharedState().player.CurrentFileType, 0) << "the song did not end by itself";

        const auto &synth = dynamic_cast<FluidSynthOutput &>(*engine.output());
        const std::vector<float> audio = synth.renderedLeft();
        float peak = 0;
        for (float s : audio)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.01f) << "the rendered song is silent";

        // Every lyric record reached the handler, in order.
        QList<qint32> lyricRecords;
        for (qint32 i = 1; i < song.Table.MsgCount; ++i)
            if (song.Table.at(i).Status == 0xFF && song.Table.at(i).Data1 == 5)
                lyricRecords << i;
        QList<qint32> handedLyrics;
        for (qint32 i : handler.indices())
            if (lyricRecords.contains(i))
                handedLyrics << i;
        EXPECT_FALSE(lyricRecords.isEmpty());
        EXPECT_EQ(handedLyrics, lyricRecords);
    }
    engine.finalize();
    installMidiEngine(nullptr);
}
