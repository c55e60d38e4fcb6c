/*
 * Builds the program's video capture service. It picks the camera backend or the test-pattern
 * backend and connects it to dialogs that ask for JPEG quality and, for cameras, the video format.
 * It also gives the backend status texts in the host's language and a factory that decides, for
 * each capture, where the sound comes from. MakeVidCap wraps such a backend in a VidCap whose
 * default file is in the service folder.
 */
#include "recording/CaptureBackendFactory.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "platform/capture/MicrophoneSource.h"
#include "platform/capture/QtCameraBackend.h"
#include "platform/capture/SynthesizerSource.h"
#include "platform/capture/TestPatternBackend.h"
#include "platform/capture/WaveFormatAudio.h"
#include "platform/engine/MidiOutApi.h"
#include "recording/VidCap.h"

#include <QInputDialog>

namespace {

std::optional<int> AskJpegQuality(int current)
{
    bool ok = false;
    // The dialog allows values from 1 to 100 in steps of 1, starting at `current`. Cancel gives
    // nullopt instead of a number.
    const int quality = QInputDialog::getInt(
        nullptr, GetMessageText(MessageNumber::VideoCompressionCaption),
        GetMessageText(MessageNumber::JpegQualityLabel), current, 1, 100, 1, &ok);
    return ok ? std::optional<int>(quality) : std::nullopt;
}

int AskCameraFormat(const QStringList &formats, int current)
{
    bool ok = false;
    // A negative `current` preselects the first entry. The list cannot be edited, so an accepted
    // text is one of `formats`, and its index is returned; cancel gives -1.
    const QString chosen =
        QInputDialog::getItem(nullptr, GetMessageText(MessageNumber::VideoFormatCaption), QString(),
                              formats, std::max(0, current), false, &ok);
    return ok ? int(formats.indexOf(chosen)) : -1;
}

// The capture's status texts in the host's language.
CaptureTexts CaptureStatusTexts()
{
    CaptureTexts texts;
    // Each field passes its built-in default along with its message number.
    texts.capturingTo = GetMessageText(MessageNumber::CapturingTo, texts.capturingTo);
    texts.capturingWithoutFile =
        GetMessageText(MessageNumber::CapturingWithoutFile, texts.capturingWithoutFile);
    texts.progress = GetMessageText(MessageNumber::CaptureProgress, texts.progress);
    texts.summary = GetMessageText(MessageNumber::CaptureSummary, texts.summary);
    texts.summaryWithSound =
        GetMessageText(MessageNumber::CaptureSummaryWithSound, texts.summaryWithSound);
    // Numbers in these texts are formatted in the host's locale.
    texts.numbers = hostLocale();
    return texts;
}

FrameCaptureBackend::SoundSourceFactory ProgramSoundSources()
{
    // HasSoundInput is asked on each call, so the source is decided anew for every capture setup,
    // not once when the backend is built.
    return [](const CaptureSetup &setup) { return CaptureSoundSource(setup, HasSoundInput()); };
}

} // namespace

std::unique_ptr<AudioRecordSource> CaptureSoundSource(const CaptureSetup &setup, bool hasSoundInput)
{
    // The microphone's buffer size comes from the setup, narrowed to int.
    if (hasSoundInput)
        return std::make_unique<MicrophoneSource>(int(setup.audioBufferSize));
    // Removing a tap that is not there asks only whether the synthesizer is the open device.
    if (mMidiOutAudioTap(nullptr) == 0)
        return nullptr;
    // The synthesizer source gets a function that installs or removes its tap and reports a
    // nonzero result as success.
    return std::make_unique<SynthesizerSource>(
        [](SynthAudioTap *tap) { return mMidiOutAudioTap(tap) != 0; });
}

std::unique_ptr<CaptureBackend> MakeCaptureBackend(Clock &clock)
{
    std::unique_ptr<FrameCaptureBackend> backend;
    // Only the exact value "testpattern" picks the test pattern; any other value, or none, uses
    // the cameras.
    if (qEnvironmentVariable("ZELVIO_CAPTURE") == QLatin1String("testpattern")) {
        backend = std::make_unique<TestPatternBackend>(clock, ProgramSoundSources());
    } else {
        auto camera = std::make_unique<QtCameraBackend>(clock, ProgramSoundSources());
        // Only the camera backend asks which video format to use.
        camera->setFormatChooser(AskCameraFormat);
        backend = std::move(camera);
    }
    backend->setQualityChooser(AskJpegQuality);
    backend->setTexts(CaptureStatusTexts());
    return backend;
}

std::unique_ptr<VidCap> MakeVidCap()
{
    // The clock is a function-local static so that it outlives every backend made here, since the
    // backends take it by reference to time their frames.
    static SteadyClock clock;
    return std::make_unique<VidCap>(MakeCaptureBackend(clock),
                                    coreState().ServiceFolder + "/CAPTURE.AVI");
}
