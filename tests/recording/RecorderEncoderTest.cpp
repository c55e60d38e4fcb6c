// Without a sound input the recorder records the built-in synthesizer's own sound:
// while the player plays a song of one held A4 on it, on the virtual clock, the recording is
// saved at once through the encoder the settings name; with an external port open there is
// nothing to record.
#include "capturesound/HeldNote.h"
#include "core/ZelLocalize.h"
#include "library/FakeLibraryDialogs.h"
#include "platform/AppFolder.h"
#include "platform/capture/WaveFormatAudio.h"
#include "platform/media/WaveAudioDevice.h"
#include "platform/messages/MessageCatalogue.h"
#include "recording/CaptureBackendFactory.h"
#include "recording/Recorder.h"
#include "support/EngineHarness.h"
#include "support/FakeBeeper.h"
#include "support/FakeLyricLineBuilder.h"
#include "support/FakeMessageBoxes.h"
#include "support/PlayerOnEngine.h"
#include "support/RiffReader.h"
#include "support/SilentSynthHarness.h"
#include "support/SongOnSilentSynth.h"
#include "support/TempAppHome.h"
#include "support/ToneAnalysis.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The recorder over the real sound sources with no sound input, saving at once into a private
// personal folder, with the English texts.
struct RecorderOnSynth {
    RecorderOnSynth(TimerHost &timers, const Clock &clock, CoreServices &core)
    {
        setMessageCataloguePath(AppFolder::dataFolder() + "lang/ZelMessE.txt");
        settings.capture.CapSave = 3;
        sharedState().library.PersonalFolder = personal;
        recorder = std::make_unique<Recorder>(
            Recorder::Services{timers,
                               clock,
                               settings.capture,
                               settings.display,
                               state,
                               audio,
                               dialogs,
                               core,
                               {},
                               nullptr,
                               {},
                               [] { return QDateTime(QDate(2004, 5, 19), QTime(14, 30, 5)); }});
        recorder->Form_Load();
    }
    ~RecorderOnSynth()
    {
        recorder.reset();
        setMessageCataloguePath({});
    }

    TempAppHome home;
    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    FakeLibraryDialogs dialogs;
    Settings settings;
    RecordingState state;
    const QString personal = home.appFolder() + "Audio-Video/";
    WaveAudioDevice audio{[] { return CaptureSoundSource({}, false); },
                          home.appFolder() + "Service"};
    std::unique_ptr<Recorder> recorder;
};

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The file's sound decoded to mono floats at 22050 Hz.
std::vector<float> decoded(const QString &file, const QString &scratch)
{
    run("gst-launch-1.0",
        {"-q", "filesrc", "location=" + file, "!", "decodebin", "!", "audioconvert", "!",
         "audioresample", "!", "audio/x-raw,format=F32LE,channels=1,rate=22050", "!", "filesink",
         "location=" + scratch});
    QFile raw(scratch);
    std::vector<float> samples;
    if (!raw.open(QIODevice::ReadOnly))
        return samples;
    const QByteArray bytes = raw.readAll();
    samples.resize(std::size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

} // namespace

TEST(RecorderEncoders, TheSynthesizersSoundIsSavedThroughEachEncoder)
{
    ASSERT_TRUE(QFile::exists(TimGM6mb)) << "scripts/install-deps.sh installs it";
    if (run("gst-discoverer-1.0", {"--version"}).isEmpty())
        GTEST_SKIP() << "gst-discoverer-1.0 is not available";
    struct Case {
        QString encoder, param, extension;
        QStringList described; // what gst-discoverer tells of the file
        int notices;           // the box naming an unknown encoder
    };
    const QList<Case> cases{
        {"", "", "WAV", {"audio/x-wav", "Sample rate: 22050", "Channels: 2"}, 0},
        {"lame", "-b 128", "MP3", {"MPEG-1 Layer 3", "Bitrate: 128000"}, 0},
        {"/usr/bin/oggenc", "-q 5", "OGG", {"Ogg", "Vorbis"}, 0},
        {"sox", "", "WAV", {"audio/x-wav", "Sample rate: 22050", "Channels: 2"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoder.toStdString());
        TempAppHome songs;
        SongOnSilentSynth play(songs.writeFile("held A4.kar", heldA4().toBytes()));
        RecorderOnSynth rec(play.timers, play.synth.clock, play.core);
        rec.settings.capture.AudioEncoder = c.encoder;
        rec.settings.capture.AudioEncoderParam = c.param;
        Recorder &recorder = *rec.recorder;
        PlayerOnEngine::runUntil(play.timers, 600); // the note has begun

        recorder.setTicked(Recorder::Control::chkAudio, true);
        recorder.cmdRec_Click();
        ASSERT_TRUE(rec.state.Recording) << recorder.statusText().toStdString();
        PlayerOnEngine::runUntil(play.timers, play.timers.nowMs() + 2000);
        recorder.cmdStop_Click();

        const QString file = rec.personal + "KV_2004_05_19_143005." + c.extension;
        EXPECT_EQ(recorder.statusText(), GetMessageText(1339) + file);
        ASSERT_TRUE(QFile::exists(file));
        ASSERT_EQ(rec.boxes.shown.size(), c.notices);
        if (c.notices) {
            EXPECT_TRUE(rec.boxes.shown[0].text.contains("\"sox\""));
        }
        const QString described = run("gst-discoverer-1.0", {"-v", file});
        for (const QString &part : c.described)
            EXPECT_TRUE(described.contains(part)) << part.toStdString() << "\n"
                                                  << described.toStdString();
        const double seconds = QRegularExpression("Duration: 0:00:(\\d+\\.\\d+)")
                                   .match(described)
                                   .captured(1)
                                   .toDouble();
        EXPECT_NEAR(seconds, 2.0, 0.15) << described.toStdString();

        const std::vector<float> sound = decoded(file, songs.appFolder() + "decoded.raw");
        ASSERT_GT(sound.size(), 22050u);
        EXPECT_GT(*std::max_element(sound.begin(), sound.end()), 0.01f) << "the note is heard";
        EXPECT_NEAR(strongestFrequency(sound, 22050, 300, 600), 440, 9);
    }
}

// With an external MIDI port as the output and no sound input there is no sound to record:
// Rec says so in red, unticks the box and leaves no file.
TEST(RecorderEncoders, WithAnExternalPortAndNoInputRecSaysSoInRed)
{
    EngineHarness engine(1);
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    ASSERT_NE(mMidiOutOpen(0), 0);
    FakeTimerHost timers{engine.clock};
    FakeCoreServices core;
    RecorderOnSynth rec(timers, engine.clock, core);
    Recorder &recorder = *rec.recorder;
    recorder.setTicked(Recorder::Control::chkAudio, true);
    recorder.cmdRec_Click();
    EXPECT_FALSE(rec.state.Recording);
    EXPECT_FALSE(recorder.isTicked(Recorder::Control::chkAudio));
    EXPECT_EQ(recorder.statusText(), GetMessageText(WaveAudioDevice::NoSource));
    EXPECT_EQ(recorder.statusColour(), 12);
    EXPECT_TRUE(QDir(rec.personal).entryList(QDir::Files).isEmpty());
}

// Rec while the synthesizer has nothing to play (its stream paused for want of sound): the
// quiet is recorded, and each encoder saves a file of the recording's length whose sizes
// hold (a WAV header that still claimed a stream of 2 GB would fail the RIFF reader).
TEST(RecorderEncoders, ARecordingOfSilenceIsSavedWhole)
{
    ASSERT_TRUE(QFile::exists(TimGM6mb)) << "scripts/install-deps.sh installs it";
    const bool discoverer = !run("gst-discoverer-1.0", {"--version"}).isEmpty();
    for (const QString encoder : {"", "lame", "oggenc"}) {
        SCOPED_TRACE(encoder.toStdString());
        SilentSynthHarness synth;
        ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
        ASSERT_NE(mMidiOutOpen(-1), 0);
        FakeTimerHost timers{synth.clock};
        FakeCoreServices core;
        RecorderOnSynth rec(timers, synth.clock, core);
        rec.settings.capture.AudioEncoder = encoder;
        PlayerOnEngine::runUntil(timers, 3000);
        ASSERT_TRUE(synth.synth().pausedWhenIdle());

        Recorder &recorder = *rec.recorder;
        recorder.setTicked(Recorder::Control::chkAudio, true);
        recorder.cmdRec_Click();
        ASSERT_TRUE(rec.state.Recording) << recorder.statusText().toStdString();
        PlayerOnEngine::runUntil(timers, timers.nowMs() + 3000);
        recorder.cmdStop_Click();

        const QString ext = encoder.isEmpty() ? "WAV" : encoder == "lame" ? "MP3" : "OGG";
        const QString file = rec.personal + "KV_2004_05_19_143005." + ext;
        EXPECT_EQ(recorder.statusText(), GetMessageText(1339) + file);
        ASSERT_TRUE(QFile::exists(file));
        if (ext == "WAV") {
            const RiffFile wav = RiffFile::read(file);
            ASSERT_TRUE(wav.ok) << wav.error.toStdString();
            EXPECT_EQ(wav.riffSize + 8, wav.fileSize);
            const RiffChunk *data = wav.find("data");
            ASSERT_TRUE(data);
            EXPECT_NEAR(data->data.size(), 3 * 88200, 88200 / 10);
            EXPECT_EQ(data->data.count('\0'), data->data.size()) << "silence";
        } else if (discoverer) {
            const QString described = run("gst-discoverer-1.0", {file});
            const double seconds = QRegularExpression("Duration: 0:00:(\\d+\\.\\d+)")
                                       .match(described)
                                       .captured(1)
                                       .toDouble();
            EXPECT_NEAR(seconds, 3.0, 0.2) << described.toStdString();
        }
    }
}
