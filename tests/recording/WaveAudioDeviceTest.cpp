/*
 * Drives WaveAudioDevice through its text commands (open, set, record, status, stop, save, close)
 * with a ToneSource on a VirtualClock. The amount of sound taken in therefore depends on how far
 * the test moves the clock and on when pump runs. Device builds the device from a source factory
 * and a work folder under a temporary directory, and WavFile parses a saved file back into its
 * format and data chunks. Tests cover error numbers, byte and millisecond counts, saved tones,
 * leftover work files, size limits, a full disk, recovery from killed runs, encoder choice and
 * paths containing percent signs.
 */
#include "platform/media/WaveAudioDevice.h"
#include "platform/queue/VirtualClock.h"
#include "support/FileBytes.h"
#include "support/KilledRecording.h"
#include "support/RiffReader.h"
#include "support/SmallFileSystem.h"
#include "support/ToneAnalysis.h"
#include "support/ToneSource.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The fields agree: 2 channels × 16 bits gives an alignment of 4 bytes, and 4 × 22050 gives 88200
// bytes a second. The refused cases below break one of these products.
const QString SetDefault = QStringLiteral(
    "set a alignment 4 bitspersample 16 samplespersec 22050 channels 2 bytespersec 88200");

struct Device {
    QTemporaryDir dir;
    VirtualClock clock;
    bool haveSource = true;
    ToneSource *tone = nullptr;
    // dir and clock are declared before device, so both exist when it is built. The factory yields
    // nothing when haveSource is false, and otherwise keeps a raw pointer to the source it hands
    // over.
    WaveAudioDevice device{[this]() -> std::unique_ptr<AudioRecordSource> {
                               if (!haveSource)
                                   return nullptr;
                               auto source = std::make_unique<ToneSource>(clock);
                               tone = source.get();
                               return source;
                           },
                           dir.path() + "/Service"};

    int send(const QString &command, QString *answer = nullptr)
    {
        // Returns the device's error number, with 0 meaning success; answer receives any text
        // reply.
        return device.sendString(command, answer);
    }
    // Opens, sets the default format and records `ms` of the tone, then stops.
    void recordFor(int ms)
    {
        ASSERT_EQ(send("open new type waveaudio alias a"), 0);
        ASSERT_EQ(send(SetDefault), 0);
        ASSERT_EQ(send("record a"), 0);
        // The clock moves in 100 ms steps, with a pump after each, so ms is rounded up to the
        // step: 250 gives 300.
        for (int t = 0; t < ms; t += 100) {
            clock.advanceByMs(100);
            device.pump();
        }
        ASSERT_EQ(send("stop a"), 0);
    }
    // Only regular files count, so these are the device's work files.
    QStringList files() const { return QDir(dir.path() + "/Service").entryList(QDir::Files); }
};

// The data chunk of a WAV file (empty when it has none) and its format chunk.
struct WavFile {
    QByteArray fmt, data;
    static WavFile read(const QString &path)
    {
        QFile f(path);
        WavFile w;
        if (!f.open(QIODevice::ReadOnly))
            return w;
        const QByteArray all = f.readAll();
        // Anything that is not RIFF/WAVE gives empty chunks.
        if (!all.startsWith("RIFF") || all.mid(8, 4) != "WAVE")
            return w;
        // Chunks start after the 12-byte RIFF header. Each has an 8-byte header, and an odd-sized
        // chunk is followed by one pad byte. A later chunk with the same id replaces an earlier
        // one.
        for (int at = 12; at + 8 <= all.size();) {
            const QByteArray id = all.mid(at, 4);
            const quint32 size = qFromLittleEndian<quint32>(all.constData() + at + 4);
            // mid clips a size that claims more than the file holds.
            if (id == "fmt ")
                w.fmt = all.mid(at + 8, int(size));
            else if (id == "data")
                w.data = all.mid(at + 8, int(size));
            at += 8 + int(size) + int(size & 1);
        }
        return w;
    }
};

} // namespace

TEST(WaveAudioDevice, CommandsAnswerWithTheirErrorNumbers)
{
    struct Case {
        QStringList before;
        QString command;
        int expected;
    };
    // The second case shows that aliases clash regardless of case. The refused formats show that
    // both the alignment and the byte rate are checked, and then the input's rates.
    const QList<Case> cases{
        {{}, "open new type waveaudio alias a", 0},
        {{"open new type waveaudio alias a"},
         "open new type waveaudio alias A",
         WaveAudioDevice::AliasInUse},
        {{}, "close a", WaveAudioDevice::NotOpen},
        {{}, "seek a to start", WaveAudioDevice::NotOpen},
        {{"open new type waveaudio alias a"}, "seek a to start", 0},
        {{"open new type waveaudio alias a"}, SetDefault, 0},
        // block align is not channels x bits / 8, then bytes per second not align x rate
        {{"open new type waveaudio alias a"},
         "set a alignment 2 bitspersample 16 samplespersec 22050 channels 2 bytespersec 44100",
         WaveAudioDevice::FormatRefused},
        {{"open new type waveaudio alias a"},
         "set a alignment 4 bitspersample 16 samplespersec 22050 channels 2 bytespersec 88000",
         WaveAudioDevice::FormatRefused},
        // consistent, but no input takes 96 kHz
        {{"open new type waveaudio alias a"},
         "set a alignment 4 bitspersample 16 samplespersec 96000 channels 2 bytespersec 384000",
         WaveAudioDevice::FormatRefused},
        {{"open new type waveaudio alias a"},
         "set a time format frames",
         WaveAudioDevice::UnknownCommand},
        {{"open new type waveaudio alias a"}, "play a", WaveAudioDevice::UnknownCommand},
        {{"open new type waveaudio alias a"}, "save a /tmp/x.wav", WaveAudioDevice::NotRecorded},
        {{"open new type waveaudio alias a"}, "close a", 0},
    };
    for (const Case &c : cases) {
        // A fresh Device per case keeps state from carrying over between cases.
        Device d;
        for (const QString &command : c.before)
            ASSERT_EQ(d.send(command), 0) << command.toStdString();
        EXPECT_EQ(d.send(c.command), c.expected) << c.command.toStdString();
    }
}

TEST(WaveAudioDevice, RecordWithoutAnySourceFails)
{
    Device d;
    d.haveSource = false;
    ASSERT_EQ(d.send("open new type waveaudio alias a"), 0);
    // Without a source, record fails with NoSource and recording stays off.
    EXPECT_EQ(d.send("record a"), WaveAudioDevice::NoSource);
    EXPECT_FALSE(d.device.recording());
}

TEST(WaveAudioDevice, StatusCountsThePcmTakenInAsBytesAndMilliseconds)
{
    Device d;
    ASSERT_EQ(d.send("open new type waveaudio alias a"), 0);
    ASSERT_EQ(d.send(SetDefault), 0);
    ASSERT_EQ(d.send("record a"), 0);
    // No pump runs, yet status reports the whole two seconds: 2 × 88200 = 176400 bytes, or 2000
    // ms.
    d.clock.advanceByMs(2000);
    QString bytes, ms;
    ASSERT_EQ(d.send("set a time format bytes"), 0);
    ASSERT_EQ(d.send("status a length", &bytes), 0);
    ASSERT_EQ(d.send("set a time format ms"), 0);
    ASSERT_EQ(d.send("status a length", &ms), 0);
    EXPECT_EQ(bytes, "176400");
    EXPECT_EQ(ms, "2000");
}

TEST(WaveAudioDevice, SavedWavHoldsTheRecordedToneAndCloseRemovesTheWorkFile)
{
    Device d;
    d.recordFor(1000);
    // The target has a space in its folder and its name, and an upper-case extension.
    const QString target = d.dir.path() + "/out dir/take one.WAV";
    QDir().mkpath(d.dir.path() + "/out dir");
    ASSERT_EQ(d.send("save a " + target), 0);

    const WavFile wav = WavFile::read(target);
    // A 16-byte fmt chunk is plain PCM: the tag is at offset 0, channels at 2, rate at 4 and bits
    // at 14.
    ASSERT_EQ(wav.fmt.size(), 16);
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.fmt.constData()), 1); // PCM
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.fmt.constData() + 2), 2);
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.fmt.constData() + 4), 22050u);
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.fmt.constData() + 14), 16);
    // One second at 88200 bytes a second.
    EXPECT_EQ(wav.data.size(), 88200);
    std::vector<float> left;
    // Takes the left sample from each 4-byte frame.
    for (int i = 0; i + 4 <= wav.data.size(); i += 4)
        left.push_back(qFromLittleEndian<qint16>(wav.data.constData() + i) / 32768.0f);
    EXPECT_NEAR(strongestFrequency(left, 22050, 100, 2000), 440, 9);

    // The work file stays until close; afterwards only the saved file remains, in the target
    // folder.
    EXPECT_FALSE(d.files().isEmpty());
    ASSERT_EQ(d.send("close a"), 0);
    EXPECT_TRUE(d.files().isEmpty());
    EXPECT_EQ(QDir(d.dir.path() + "/out dir").entryList(QDir::Files), QStringList{"take one.WAV"});
}

TEST(WaveAudioDevice, SavingLeavesTheUsersFilesBesideTheTargetAlone)
{
    Device d;
    d.recordFor(300);
    const QString folder = d.dir.path() + "/out";
    QDir().mkpath(folder);
    // A user's file whose name looks like a temporary name beside the target must keep its
    // contents, and the folder must end with just two files.
    QFile mine(folder + "/.take.WAV.part");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();

    ASSERT_EQ(d.send("save a " + folder + "/take.WAV"), 0);
    // 300 × 88200 / 1000 = 26460 bytes.
    EXPECT_EQ(WavFile::read(folder + "/take.WAV").data.size(), 300 * 88200 / 1000);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no work file left";
}

TEST(WaveAudioDevice, ASaveThatCannotBeWrittenLeavesNoFile)
{
    Device d;
    d.recordFor(300);
    // A save into a missing folder fails with NotSaved and does not create the folder.
    EXPECT_EQ(d.send("save a " + d.dir.path() + "/missing/x.WAV"), WaveAudioDevice::NotSaved);
    EXPECT_FALSE(QDir(d.dir.path() + "/missing").exists());
}

TEST(WaveAudioDevice, WavStopsAtItsSizeLimitAndKeepsWhatCameBefore)
{
    Device d;
    // Half a second would be 44100 bytes. The limit cuts this to exactly 10000, which is whole
    // 4-byte frames, and status reports the cut.
    d.device.wavDataLimit = 10000;
    d.recordFor(500);
    QString answer;
    EXPECT_EQ(d.send("status a length", &answer), WaveAudioDevice::WavLimitReached);
    const QString target = d.dir.path() + "/cut.WAV";
    ASSERT_EQ(d.send("save a " + target), 0);
    EXPECT_EQ(WavFile::read(target).data.size(), 10000);
}

// Ends the process when a test is still running after `seconds`: a recorder that blocks on
// its encoder would otherwise hang the run.
class Watchdog {
public:
    // Checks the flag every 100 ms, seconds × 10 times. _Exit ends the process without running
    // destructors, so a blocked thread cannot hold up the exit.
    explicit Watchdog(int seconds)
        : m_thread([this, seconds] {
              for (int i = 0; i < seconds * 10 && !m_done; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              if (!m_done) {
                  std::fprintf(stderr, "the recorder blocked for %d s\n", seconds);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        // The thread sees the flag within 100 ms, so join returns promptly.
        m_done = true;
        m_thread.join();
    }

private:
    // Atomic because the watchdog thread reads the flag while the test thread writes it. It is
    // declared before m_thread, so it is set before the thread starts.
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

TEST(WaveAudioDevice, AFullDiskStopsTheRecordingAndKeepsWhatWasWrittenForSaving)
{
    SmallFileSystem disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    Watchdog watchdog(60);
    QTemporaryDir elsewhere;
    VirtualClock clock;
    WaveAudioDevice device(
        [&]() -> std::unique_ptr<AudioRecordSource> { return std::make_unique<ToneSource>(clock); },
        disk.path() + "/Service");
    ASSERT_EQ(device.sendString("open new type waveaudio alias a"), 0);
    ASSERT_EQ(device.sendString(SetDefault), 0);
    ASSERT_EQ(device.sendString("record a"), 0);

    // 88,200 bytes a second fill 256 KiB in three seconds; give the encoder real time too.
    int status = 0;
    // At most 400 steps, or 40 virtual seconds, ending at the first nonzero status. msleep gives
    // the encoder thread real time to write.
    for (int step = 0; step < 400 && status == 0; ++step) {
        clock.advanceByMs(100);
        device.pump();
        status = device.sendString("status a length");
        QThread::msleep(10);
    }
    EXPECT_EQ(status, WaveAudioDevice::DiskFull);
    // Stop keeps reporting the disk-full error.
    EXPECT_EQ(device.sendString("stop a"), WaveAudioDevice::DiskFull);

    const QString saved = elsewhere.path() + "/take.WAV";
    // The save goes to another file system, which still has room.
    ASSERT_EQ(device.sendString("save a " + saved), 0);
    const WavFile wav = WavFile::read(saved);
    EXPECT_EQ(wav.fmt.size(), 16);
    EXPECT_GT(wav.data.size(), 88200) << "more than a second reached the disk";
    // Whole frames only, and a file size of data plus 44 shows that the header's sizes were
    // rewritten.
    EXPECT_EQ(wav.data.size() % 4, 0);
    EXPECT_EQ(QFileInfo(saved).size(), wav.data.size() + 44) << "the header's sizes are whole";
    std::vector<float> left;
    for (int i = 0; i + 4 <= wav.data.size(); i += 4)
        left.push_back(qFromLittleEndian<qint16>(wav.data.constData() + i) / 32768.0f);
    EXPECT_NEAR(strongestFrequency(left, 22050, 100, 2000), 440, 9);

    ASSERT_EQ(device.sendString("close a"), 0);
    EXPECT_TRUE(QDir(disk.path() + "/Service").entryList(QDir::Files).isEmpty());
}

// A recording killed with the program left its WAV work file with the 2 GB its encoder
// claims at the start. The next start gives it the sizes of the sound it holds and leaves it
// where it is; the work file of a recording still running (in another copy of the program) is
// left alone.
TEST(WaveAudioDevice, AWorkFileLeftByAKillGetsItsSizesAndARunningOneIsLeftAlone)
{
    // This device records for real into the same Service folder, standing for another running
    // copy.
    Device running;
    const QString service = running.dir.path() + "/Service";
    QDir().mkpath(service);
    const QString killed = service + "/AudioWork-k1Ll3d.WAV";
    // The helper leaves a file whose header claims more than it holds, which the next assertion
    // confirms.
    ASSERT_TRUE(writeKilledRecording(killed, 1000));
    const qint64 size = QFileInfo(killed).size();
    ASSERT_GT(size, 44 + 8820) << "a tenth of a second reached the file";
    ASSERT_FALSE(RiffFile::read(killed).ok) << "the header claims more than the file holds";

    ASSERT_EQ(running.send("open new type waveaudio alias a"), 0);
    ASSERT_EQ(running.send(SetDefault), 0);
    ASSERT_EQ(running.send("record a"), 0);
    QStringList names = running.files();
    // Apart from the killed file, the recording's own work file must be the only one.
    names.removeAll(QFileInfo(killed).fileName());
    ASSERT_EQ(names.size(), 1);
    const QString live = service + "/" + names[0];
    // Waits, for at most 100 steps, until sound has reached the live file beyond its 44-byte
    // header.
    for (int step = 0; step < 100 && QFileInfo(live).size() <= 44; ++step) {
        running.clock.advanceByMs(100);
        running.device.pump();
        QThread::msleep(10);
    }
    const QByteArray liveHeader = readAll(live).left(44);
    ASSERT_EQ(liveHeader.size(), 44);

    // No source factory is needed, because this instance only finishes killed recordings in the
    // folder.
    WaveAudioDevice nextStart({}, service);
    nextStart.finishKilledRecordings();
    const RiffFile finished = RiffFile::read(killed);
    ASSERT_TRUE(finished.ok) << finished.error.toStdString();
    EXPECT_EQ(finished.riffSize + 8, finished.fileSize);
    ASSERT_TRUE(finished.find("data"));
    // All bytes past the header are kept as data, cut down to whole 4-byte frames.
    EXPECT_EQ(finished.find("data")->data, QByteArray((size - 44) / 4 * 4, '\x11'));
    EXPECT_EQ(readAll(live).left(44), liveHeader) << "the running recording is left alone";

    ASSERT_EQ(running.send("stop a"), 0);
    const RiffFile whole = RiffFile::read(live);
    // After stop, the live file's header matches its real size.
    EXPECT_TRUE(whole.ok && whole.riffSize + 8 == whole.fileSize) << whole.error.toStdString();
}

TEST(AudioEncoderChoice, TheProgramNamePicksTheEncoder)
{
    using K = AudioEncoderChoice::Kind;
    struct Case {
        QString program, parameters;
        K kind;
        bool known;
        int bitrate, quality;
        QString extension;
    };
    // Names are compared without folder, extension or case. -b gives the bitrate; -q gives the
    // Vorbis quality, capped at 10 (14 becomes 10). An unknown program falls back to WAV with
    // known false.
    const QList<Case> cases{
        {"", "", K::Wav, true, 0, -1, "WAV"},
        {"WAV", "", K::Wav, true, 0, -1, "WAV"},
        {"lame", "-b 128", K::Mp3, true, 128, -1, "MP3"},
        {"C:/Tools/LAME.EXE", "-h -b 192 --silent", K::Mp3, true, 192, -1, "MP3"},
        {"/usr/bin/oggenc", "-q 5", K::Ogg, true, 0, 5, "OGG"},
        {"vorbis", "-q 14", K::Ogg, true, 0, 10, "OGG"},
        {"sox", "", K::Wav, false, 0, -1, "WAV"},
    };
    for (const Case &c : cases) {
        const AudioEncoderChoice choice = AudioEncoderChoice::from(c.program, c.parameters);
        EXPECT_EQ(choice.kind, c.kind) << c.program.toStdString();
        EXPECT_EQ(choice.known, c.known) << c.program.toStdString();
        EXPECT_EQ(choice.bitrateKbps, c.bitrate) << c.program.toStdString();
        EXPECT_EQ(choice.vorbisQuality, c.quality) << c.program.toStdString();
        EXPECT_EQ(choice.extension(), c.extension) << c.program.toStdString();
    }
    // Both the folder and the extension are dropped.
    EXPECT_EQ(AudioEncoderChoice::programName("/usr/bin/sox.exe"), "sox");
}

TEST(WaveAudioDevice, EncodersWriteMp3AndOggOfTheRecordedLength)
{
    struct Case {
        QString program, parameters, expect;
    };
    const QList<Case> cases{
        {"lame", "-b 128", "MPEG-1 Layer 3"},
        {"/usr/bin/oggenc", "-q 5", "Vorbis"},
    };
    for (const Case &c : cases) {
        Device d;
        d.device.setEncoder(AudioEncoderChoice::from(c.program, c.parameters));
        d.recordFor(2000);
        // The target has no extension; the format is judged from the file's contents by
        // gst-discoverer, which must be installed.
        const QString target = d.dir.path() + "/take";
        ASSERT_EQ(d.send("save a " + target), 0);
        QProcess discover;
        discover.start("gst-discoverer-1.0", {target});
        ASSERT_TRUE(discover.waitForFinished(30000));
        const QString out = QString::fromUtf8(discover.readAllStandardOutput());
        EXPECT_TRUE(out.contains(c.expect)) << out.toStdString();
        const auto duration =
            QRegularExpression("Duration: 0:00:(\\d+\\.\\d+)").match(out).captured(1).toDouble();
        EXPECT_NEAR(duration, 2.0, 0.15) << out.toStdString();
        if (c.program == "lame") {
            EXPECT_TRUE(out.contains("Bitrate: 128000")) << out.toStdString();
        }
    }
}

TEST(WaveAudioDevice, ARecordingThatTookInNoSoundLeavesNoFileWithAnyEncoder)
{
    for (const QString program : {"", "lame", "oggenc"}) {
        SCOPED_TRACE(program.toStdString());
        Device d;
        d.device.setEncoder(AudioEncoderChoice::from(program, ""));
        ASSERT_EQ(d.send("open new type waveaudio alias a"), 0);
        ASSERT_EQ(d.send(SetDefault), 0);
        ASSERT_EQ(d.send("record a"), 0);
        // A single pump with the clock at zero brings no data. Stop reports NothingRecorded, the
        // work file is gone, and save refuses without creating a file.
        d.device.pump(); // the tone's clock stands still: not one block comes
        EXPECT_EQ(d.send("stop a"), WaveAudioDevice::NothingRecorded);
        EXPECT_TRUE(d.files().isEmpty());
        const QString target = d.dir.path() + "/take";
        EXPECT_EQ(d.send("save a " + target), WaveAudioDevice::NotRecorded);
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST(WaveAudioDevice, AProgramFolderWithPercentSignsInItsPathRecords)
{
    QTemporaryDir dir;
    VirtualClock clock;
    // %1 to %4 are the placeholders QString::arg fills in. Recording and saving must still use
    // these paths exactly as given.
    const QString folder = dir.path() + "/Zelvio %1 %2 100%3 %4/Service";
    WaveAudioDevice device(
        [&]() -> std::unique_ptr<AudioRecordSource> { return std::make_unique<ToneSource>(clock); },
        folder);
    ASSERT_EQ(device.sendString("open new type waveaudio alias a"), 0);
    ASSERT_EQ(device.sendString(SetDefault), 0);
    ASSERT_EQ(device.sendString("record a"), 0);
    clock.advanceByMs(500);
    device.pump();
    ASSERT_EQ(device.sendString("stop a"), 0);
    const QString target = dir.path() + "/Zelvio %1 %2 100%3 %4/take %1.WAV";
    ASSERT_EQ(device.sendString("save a " + target), 0);
    // 500 × 88200 / 1000 = 44100 bytes.
    EXPECT_EQ(WavFile::read(target).data.size(), 500 * 88200 / 1000);
}
