/*
 * Opens the options dialog and the about box and connects them to the program's settings and
 * neighbours. frmOptions_Show builds the dialog with its services and adds the capture page only
 * when a recorder with a recording state exists. It then runs the dialog modally, with m_open
 * pointing at it only while exec runs, so SaveOptions can apply it. save gathers fresh services
 * for each save, runs OptionsSaver, and hands the saved picture and marker state back.
 */
#include "options/OptionsWindows.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/arrange/ArrangeWindows.h"
#include "core/frmAssociation.h"
#include "core/neighbours/DefaultCoreServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SharedState.h"
#include "options/CapturePage.h"
#include "options/OptionsDialogs.h"
#include "options/OptionsSaver.h"
#include "options/frmAbout.h"
#include "options/frmOptions.h"
#include "platform/AppFolder.h"
#include "platform/capture/WaveFormatAudio.h"
#include "playback/timers/QtTimerHost.h"
#include "recording/AudioFormatDialog.h"
#include "recording/AudioFormatRec.h"
#include "recording/CaptureBackendFactory.h"
#include "recording/RecordingState.h"
#include "recording/VidCap.h"

#include <QApplication>
#include <QCoreApplication>

#include <chrono>

namespace {
// The recorder's values; null without a recorder.
RecordingState *recordingState()
{
    RecorderServices *recorder = neighbours().recorder;
    // With no recorder this returns null, and callers then skip everything to do with capture.
    return recorder ? recorder->recordingState() : nullptr;
}

// The recording format as the capture page names it: tag and name, each trimmed.
QString audioFormatText()
{
    AudioFormatRec format;
    LoadAudioFormat(format);
    return format.label();
}
} // namespace

OptionsWindows::OptionsWindows() : m_timers(std::make_unique<QtTimerHost>()) {}

OptionsWindows::~OptionsWindows() = default;

void OptionsWindows::frmOptions_Show()
{
    // The capture page and what it uses live as long as the dialog's driver-test hook.
    struct CaptureLink {
        DefaultCoreServices core;
        AudioFormatDialogChooser chooser;
        std::unique_ptr<CapturePage> page;
    };
    // The hook lambda shares ownership, so the page, core services and chooser live as long as the
    // dialog keeps the hook. The hook checks page because it stays null without a recorder.
    const auto capture = std::make_shared<CaptureLink>();
    QtOptionsDialogs dialogs(QApplication::activeWindow());
    auto *dialog = new frmOptions(
        frmOptions::Services{Settings::instance(), *m_timers, dialogs, audioFormatText(),
                             [capture] {
                                 if (capture->page)
                                     capture->page->TestCaptureDriver();
                             },
                             [this](frmOptions &options) { return save(options); }});
    // With WA_DeleteOnClose the dialog is destroyed after closing, which is why m_open is cleared
    // as soon as exec returns.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    RecorderServices *recorder = neighbours().recorder;
    // The page needs both the recording state and the recorder; if either is missing, the dialog
    // opens without it.
    if (RecordingState *state = recordingState(); state && recorder)
        capture->page = std::make_unique<CapturePage>(
            *dialog,
            CapturePage::Services{Settings::instance().capture, IniFile(AppFolder::settingsFile()),
                                  *state, *recorder, capture->core, MakeVidCap, capture->chooser,
                                  DefaultInputRecords});
    m_open = dialog;
    dialog->exec();
    m_open = nullptr;
}

void OptionsWindows::SaveOptions()
{
    // Runs the dialog's Apply handler, which saves through save().
    if (m_open)
        m_open->cmdApply_Click();
}

bool OptionsWindows::save(frmOptions &dialog)
{
    Neighbours &n = neighbours();
    // The services are built for each save, so the background flag, saved picture and capture
    // device are read at the moment of saving.
    OptionsSaver::Services services{Settings::instance(), IniFile(AppFolder::settingsFile()),
                                    sharedState().player};
    services.engine = m_engine;
    services.player = n.player;
    services.frame = n.frame;
    services.optionShown = [](long markers) { return IsOptionShown(markers); };
    if (n.recorder) {
        services.captureBackground = n.recorder->CaptureBackground();
        services.savedBackPicture = n.recorder->SavedBackPicture();
    }
    if (RecordingState *state = recordingState())
        services.captureDevice = state->CaptureDevice;
    // This is a copy: the saver may change its MarkersShownAtLoad, and the new value is copied
    // back into the dialog below.
    OptionsValues values = dialog.currentValues();
    OptionsSaver saver(std::move(services));
    const bool written = saver.SaveOptions(values);
    // The picture is non-empty only when the look changed while the camera background ran.
    if (n.recorder && !saver.newSavedBackPicture().isEmpty())
        n.recorder->setSavedBackPicture(saver.newSavedBackPicture());
    dialog.working.MarkersShownAtLoad = values.working.MarkersShownAtLoad;
    return written;
}

void OptionsWindows::cmdRegister_Click()
{
    ShowAssociationDialog();
}

void OptionsWindows::frmAbout_Show()
{
    frmAbout::Services services{
        [] {
            using namespace std::chrono;
            return qint64(
                duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        },
        [] { QCoreApplication::processEvents(); }, DesktopToolRunner::system(),
        coreState().ProductsPage};
    frmAbout box(services);
    box.exec();
}
