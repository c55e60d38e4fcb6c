#pragma once

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/SharedState.h"
#include "library/FakeLibraryDialogs.h"
#include "lyrics/FakeKaraokeWindow.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/render/LyricRenderer.h"
#include "platform/AppFolder.h"
#include "platform/capture/TestPatternBackend.h"
#include "platform/media/WaveAudioDevice.h"
#include "platform/messages/MessageCatalogue.h"
#include "platform/queue/VirtualClock.h"
#include "recording/Recorder.h"
#include "recording/VidCap.h"
#include "support/FakeBeeper.h"
#include "support/FakeCoreServices.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeNeighbours.h"
#include "support/FakeTimerHost.h"
#include "support/RecordingBackend.h"
#include "support/TempAppHome.h"
#include "support/ToneSource.h"

#include <QDir>

// A main frame that notes whether it is enabled.
class EnablingFrame : public MainFrame {
public:
    double frameWidth() const override { return 12000; }
    double frameHeight() const override { return 9000; }
    WindowState frameState() const override { return WindowState::Normal; }
    double statusBarHeight() const override { return 300; }
    QString panelText(int) const override { return {}; }
    void setPanelText(int, const QString &) override {}
    QMdiArea *mdiArea() override { return area; }
    void setFrameEnabled(bool enabled) override { this->enabled = enabled; }
    bool enabled = true;
    QMdiArea *area = nullptr; // where the windows become sub-windows; none: top-level
};

// The recorder on fakes, loaded: the "waveaudio" recorder over a tone on the virtual clock,
// capture objects over a logging backend, answered dialogs and boxes, a private program
// folder. Without lyrics it makes no widget until a capture driver is connected.
struct RecorderRig {
    using Control = Recorder::Control;

    // Which lyrics the live background paints: none, a renderer over `karaoke`, or the
    // program's own lyrics window (offscreen) with its idle song screen.
    enum class Lyrics { None, FakeWindow, LyricWindow };

    explicit RecorderRig(Lyrics lyrics = Lyrics::None) : RecorderRig(lyrics, true) {}

    TempAppHome home;
    FakeNeighbours fakes;
    EnablingFrame frame;
    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    VirtualClock clock;
    FakeTimerHost timers{clock};
    Settings settings;
    RecordingState state;
    FakeLibraryDialogs dialogs;
    FakeCoreServices core;
    QStringList audioLog, captureLog;
    bool haveSource = true;
    bool driverConnects = true;
    bool testPattern = false; // capture objects over the test pattern instead of the log
    QStringList drivers{"Test camera"};
    RecordingBackend *backend = nullptr; // of the capture object in use
    int captureObjectsMade = 0;
    WaveAudioDevice audio{[this]() -> std::unique_ptr<AudioRecordSource> {
                              if (!haveSource)
                                  return nullptr;
                              return std::make_unique<ToneSource>(clock);
                          },
                          home.appFolder() + "Service"};
    QDateTime now{QDate(2004, 5, 19), QTime(14, 30, 5)};
    FakeKaraokeWindow karaoke;
    std::unique_ptr<LyricRenderer> renderer;
    std::unique_ptr<LyricsWindowServices> lyricsWindow;
    int reinits = 0;
    std::unique_ptr<Recorder> recorder;

    ~RecorderRig()
    {
        recorder.reset();
        setMessageCataloguePath(QString());
    }

    QString personal() const { return home.appFolder() + "Audio-Video/"; }
    QStringList personalFiles() const { return QDir(personal()).entryList(QDir::Files); }
    QString status() const { return recorder->statusText(); }
    bool ticked(Control box) const { return recorder->isTicked(box); }
    bool enabled(Control control) const { return recorder->isEnabled(control); }
    // Arms and starts an audio recording, runs it for `ms` and stops it.
    void recordAudio(int ms)
    {
        recorder->setTicked(Control::chkAudio, true);
        recorder->cmdRec_Click();
        timers.runUntil(timers.nowMs() + ms);
        recorder->cmdStop_Click();
    }

protected:
    // `load`: Form_Load now; a window made over the recorder loads it itself.
    RecorderRig(Lyrics lyrics, bool load)
    {
        LyricRenderer *painted = nullptr;
        if (lyrics == Lyrics::FakeWindow) {
            renderer = std::make_unique<LyricRenderer>(settings.display);
            renderer->setKaraokeForm(&karaoke);
            painted = renderer.get();
        } else if (lyrics == Lyrics::LyricWindow) {
            lyricsWindow = std::make_unique<LyricsWindowServices>(settings.display);
            lyricsWindow->frmLyric_Load();
            painted = &lyricsWindow->renderer();
        }
        // The English texts, so that a message shows what the user reads.
        setMessageCataloguePath(AppFolder::dataFolder() + "lang/ZelMessE.txt");
        neighbours().frame = &frame;
        coreState().ServiceFolder = home.appFolder() + "Service";
        QDir().mkpath(coreState().ServiceFolder);
        sharedState().library.PersonalFolder = personal();
        audio.log = [this](const QString &command) { audioLog << command; };
        recorder = std::make_unique<Recorder>(
            Recorder::Services{timers, clock, settings.capture, settings.display, state, audio,
                               dialogs, core, [this] { return makeVidCap(); }, painted,
                               [this] { ++reinits; }, [this] { return now; }});
        if (load)
            loadAndShow();
    }
    // Form_Load, then the driver count the window's first showing takes.
    void loadAndShow()
    {
        recorder->Form_Load();
        recorder->captureDriverCount();
    }

private:
    std::unique_ptr<VidCap> makeVidCap()
    {
        ++captureObjectsMade;
        if (testPattern) {
            auto pattern =
                std::make_unique<TestPatternBackend>(clock, [this](const CaptureSetup &) {
                    return std::make_unique<ToneSource>(clock);
                });
            return std::make_unique<VidCap>(std::move(pattern), personal() + "CAPTURE.AVI");
        }
        auto owned = std::make_unique<RecordingBackend>();
        owned->drivers = drivers;
        owned->connectSucceeds = driverConnects;
        owned->mirror = &captureLog;
        backend = owned.get();
        return std::make_unique<VidCap>(std::move(owned), personal() + "CAPTURE.AVI");
    }
};
