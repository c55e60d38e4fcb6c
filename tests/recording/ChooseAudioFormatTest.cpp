/*
 * Tests ChooseAudioFormat with a scripted chooser in place of the dialog. It checks the list of
 * PCM formats offered, which one is preselected, and what a choice does to the saved format file,
 * the recording state and a connected capture device. A cancel leaves the file and the state as
 * they were. A file that cannot be written is reported with its path, while the choice is still
 * used. The last test checks the dialog's OK button on its own.
 */
#include "recording/ChooseAudioFormat.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "platform/AppFolder.h"
#include "recording/AudioFormatDialog.h"
#include "recording/VidCap.h"
#include "support/FakeMessageBoxes.h"
#include "support/RecordingBackend.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Answers the chooser with a name of the list (empty: cancel) and keeps what it was shown.
class AnsweringChooser : public AudioFormatChooser {
public:
    QString answer;
    QStringList shown;
    // Starts at -2, a value other than the -1 passed when nothing is preselected, so a call shows
    // as a change.
    int preselected = -2;

    int choose(const std::vector<AudioFormatChoice> &choices, int selected, QWidget *) override
    {
        preselected = selected;
        for (const auto &c : choices)
            shown << c.name;
        // indexOf gives -1 when the answer is not in the list, as with an empty answer, and -1
        // means cancel.
        return int(shown.indexOf(answer));
    }
};

QByteArray formatFile()
{
    QFile f(AudioFormatFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool anyInput(const WaveFormat &)
{
    return true;
}

struct Chooser : ::testing::Test {
    TempAppHome home;
    RecordingState state;
    AnsweringChooser chooser;
    Chooser() { AppFolder::resolve(); }
};

} // namespace

TEST_F(Chooser, ListsTheFormatsInOrderAndPreselectsTheFileOnly)
{
    EXPECT_FALSE(ChooseAudioFormat(false, nullptr, state, chooser, anyInput));
    // 7 rates × 2 sample sizes × 2 channel counts = 28, ordered by rate, then by bits, then by
    // channels.
    ASSERT_EQ(chooser.shown.size(), 28);
    // With no format file, nothing is preselected.
    EXPECT_EQ(chooser.preselected, -1);
    EXPECT_EQ(chooser.shown.mid(0, 4),
              QStringList({"8000 Hz; 8 bit; Mono", "8000 Hz; 8 bit; Stereo",
                           "8000 Hz; 16 bit; Mono", "8000 Hz; 16 bit; Stereo"}));
    EXPECT_EQ(chooser.shown[4], "11025 Hz; 8 bit; Mono");
    EXPECT_EQ(chooser.shown[27], "48000 Hz; 16 bit; Stereo");

    ASSERT_TRUE(SaveAudioFormat(AudioFormatRec::defaultFormat()));
    AnsweringChooser second;
    ChooseAudioFormat(false, nullptr, state, second, anyInput);
    // value gives an empty string for an index out of range, so a missing preselection fails here.
    EXPECT_EQ(second.shown.value(second.preselected), "22050 Hz; 16 bit; Stereo");
}

TEST_F(Chooser, ChoiceIsSavedAndHandedToTheConnectedCaptureDevice)
{
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend *log = backend.get();
    VidCap cap(std::move(backend), "x.avi");
    cap.Create(0);
    state.CaptureDevice = &cap;
    chooser.answer = "44100 Hz; 16 bit; Mono";
    // The choice is written to the file, sent to the connected device and kept in the state.
    ASSERT_TRUE(ChooseAudioFormat(false, nullptr, state, chooser, anyInput));
    EXPECT_EQ(formatFile().mid(176, 18).toHex(' '),
              "01 00 01 00 44 ac 00 00 88 58 01 00 02 00 10 00 00 00");
    // trimmed drops the spaces that pad the name field.
    EXPECT_EQ(formatFile().mid(48, 128).trimmed(), "44100 Hz; 16 bit; Mono");
    EXPECT_TRUE(log->log.contains("audio format 44100/16/1"));
    EXPECT_EQ(state.AudioFormat.format, WaveFormat::pcm(44100, 16, 1));
}

TEST_F(Chooser, CancelLeavesTheFileUnchanged)
{
    const AudioFormatRec saved{"PCM", "8000 Hz; 8 bit; Mono", WaveFormat::pcm(8000, 8, 1)};
    ASSERT_TRUE(SaveAudioFormat(saved));
    const QByteArray before = formatFile();
    EXPECT_FALSE(ChooseAudioFormat(false, nullptr, state, chooser, anyInput));
    EXPECT_EQ(formatFile(), before);
    EXPECT_EQ(state.AudioFormat, saved);
}

TEST_F(Chooser, AFormatFileThatCannotBeWrittenIsSaidWithItsPath)
{
    FakeMessageBoxes boxes;
    // A folder in the file's place: no save can succeed, whoever runs the test.
    const QString path = AudioFormatFilePath();
    QDir().mkpath(path);
    chooser.answer = "44100 Hz; 16 bit; Mono";
    // Still true: the choice is used even though the save failed.
    EXPECT_TRUE(ChooseAudioFormat(false, nullptr, state, chooser, anyInput));
    EXPECT_EQ(state.AudioFormat.format, WaveFormat::pcm(44100, 16, 1)); // used for this session
    ASSERT_EQ(boxes.shown.size(), 1);
    // The message is the catalogue text followed directly by the path.
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::SettingsNotWritten) + path);
}

TEST_F(Chooser, HardwareOnlyKeepsWhatTheInputRecords)
{
    const auto only16BitStereo = [](const WaveFormat &f) {
        return f.bitsPerSample == 16 && f.channels == 2;
    };
    ChooseAudioFormat(true, nullptr, state, chooser, only16BitStereo);
    // Only the 16-bit stereo format of each of the 7 rates passes the input check.
    EXPECT_EQ(chooser.shown.size(), 7);
    EXPECT_EQ(chooser.shown.first(), "8000 Hz; 16 bit; Stereo");

    AnsweringChooser noInput;
    ChooseAudioFormat(true, nullptr, state, noInput, [](const WaveFormat &) { return false; });
    // When the input records nothing, the list is empty.
    EXPECT_TRUE(noInput.shown.isEmpty());
}

TEST(AudioFormatDialogTest, OkNeedsASelectedFormat)
{
    TempAppHome home;
    // The languages are loaded so that the window title comes from the catalogue.
    InitLanguages();
    useLanguageCatalogue(0); // English
    AudioFormatDialog empty({}, -1);
    // OK stays disabled with no formats, and also with formats but no selection.
    EXPECT_FALSE(empty.okEnabled());
    EXPECT_EQ(empty.windowTitle(), "Select Sound Format");

    AudioFormatDialog unselected(PcmFormatChoices(), -1);
    EXPECT_FALSE(unselected.okEnabled());
    AudioFormatDialog selected(PcmFormatChoices(), 5);
    EXPECT_TRUE(selected.okEnabled());
    EXPECT_EQ(selected.selectedIndex(), 5);
}
