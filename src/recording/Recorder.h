#pragma once

#include "core/neighbours/RecorderServices.h"
#include "lyrics/surface/LyricPicture.h"
#include "platform/media/AudioFileEncoder.h"
#include "recording/CaptureCallbacks.h"
#include "recording/RecordingState.h"
#include "recording/UnsavedRecording.h"

#include <QDateTime>
#include <QObject>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class Clock;
class CoreServices;
class HostTimer;
class LibraryDialogs;
class LiveBackground;
class LyricRenderer;
class TimerHost;
class VidCap;
class WaveAudioDevice;
class CaptureSettings;
class DisplaySettings;

// The performance recorder without its window: records the sound alone through the
// "waveaudio" recorder, or picture and sound through the capture object, puts the live camera
// picture behind the lyrics, takes photos and saves the recordings. It holds which of its
// boxes are ticked, which of its controls can be used and its status line, and announces each
// change; its window (frmRecord) shows them and hands it the host's clicks. The player, the
// options and start-up reach it as RecorderServices.
class Recorder : public QObject, public RecorderServices, private CaptureCallbackHost {
    Q_OBJECT
public:
    struct Services {
        TimerHost &timers;
        const Clock &clock;
        CaptureSettings &capture;
        DisplaySettings &display; // the karaoke background picture
        RecordingState &state;
        WaveAudioDevice &audio;
        LibraryDialogs &dialogs;
        CoreServices &core;
        // A capture object on the program's capture service.
        std::function<std::unique_ptr<VidCap>()> makeVidCap;
        // The lyrics display the live background paints; null: none.
        LyricRenderer *renderer = nullptr;
        std::function<void()> reinitLyricWindow;
        // The local time of default file names.
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
        // Runs its argument once the media framework, which listing the capture drivers starts,
        // has started away from the window; empty: at once.
        std::function<void(std::function<void()>)> afterMediaFrameworkStart;
    };

    // The boxes and buttons, named as the window names their controls. A box set to a new
    // value runs its handler at once, whoever sets it: unticking Video from the Audio handler
    // releases the driver, the options connect it by ticking Video.
    enum class Control {
        chkAudio,
        chkVideo,
        chkPreview,
        chkKarView,
        chkSync,
        cmdRec,
        cmdStop,
        cmdSave,
        cmdPhoto
    };
    static constexpr std::size_t ControlCount = 9;

    explicit Recorder(Services services, QObject *parent = nullptr);
    ~Recorder() override;

    // RecorderServices.
    void frmRecord_Load() override;
    bool SyncRecordStart() override;
    bool CaptureBackground() const override { return m_state.CaptureBackground; }
    QString SavedBackPicture() const override { return m_state.SavedBackPicture; }
    void setSavedBackPicture(const QString &picture) override
    {
        m_state.SavedBackPicture = picture;
    }
    void ShowRecordSettings() override;
    int value(RecordBox box) const override;
    void setValue(RecordBox box, int value) override;
    bool keptUnsavedRecording() const override { return m_keptUnsaved; }
    RecordingState *recordingState() override { return &m_state; }
    long captureDriverCount() override;
    // Counts the capture drivers once the media framework has started (the window's first
    // showing): Video waits for them.
    void lookForCaptureDrivers();
    bool frmRecord_QueryUnload() override { return Form_QueryUnload(); }

    bool isTicked(Control box) const { return m_ticked[index(box)]; }
    void setTicked(Control box, bool ticked);
    bool isEnabled(Control control) const { return m_enabled[index(control)]; }
    // The status line and its palette colour (QBColor index: 0 black, 9 light blue, 12 light
    // red); the settings text shown below the preview.
    const QString &statusText() const { return m_statusText; }
    int statusColour() const { return m_statusColour; }
    const QString &noteText() const { return m_note; }
    bool previewShown() const { return m_preview; }

    void Form_Load();
    void cmdRec_Click();
    void cmdStop_Click();
    void cmdSave_Click();
    void cmdPhoto_Click();
    void cmdOptions_Click();
    void timAction_Timer();
    void timStatus_Timer();
    bool SyncRecordStop();
    // True (with message 1340) while a capture runs, and silently while an audio recording runs.
    bool refusesClose();
    // False while refusesClose(); otherwise the unsaved recording is offered for saving, and
    // false while the host keeps it (ReleaseRecording).
    bool Form_QueryUnload();
    void UpdatePhotoButton();
    // With `CapSave` not 0, asks whether to save the unsaved recording; Yes saves it, No lets
    // it go. False when the save was cancelled or failed: the recording stays in its work file
    // and the caller leaves everything as it was.
    bool ReleaseRecording();
    int SendAudioCommand(const QString &command);

    // Status line setters: light red with a beep, black, light blue.
    void ShowStatusError(const QString &text) override;
    void ShowStatusInfo(const QString &text) override;
    void ShowStatusNote(const QString &text);
    void RecordingEnded() override;

    CaptureCallbacks &callbacks() { return m_callbacks; }

    // The last frame drawn for the live background; a photo of it is this picture.
    LyricPicture picWork;
    std::unique_ptr<HostTimer> timAction, timStatus;

signals:
    void controlChanged(Recorder::Control control);
    void statusChanged();
    void noteChanged();
    // The capture window's preview was switched: the window lays itself out for it.
    void previewChanged(bool shown);
    // Connecting a driver or finishing a capture file: the wait cursor shows meanwhile.
    void busyChanged(bool busy);
    // A recording is being written to its file: the window takes no clicks meanwhile.
    void writingFile(bool writing);
    // frmRecord_Load: the window goes into the main frame.
    void windowLoading();
    // Form_Load ran: the window takes its captions in the current language.
    void loaded();
    // A new capture object, before it connects its driver: the window parents and places
    // the capture window.
    void captureDeviceMade(VidCap &device);

private:
    static std::size_t index(Control control) { return std::size_t(control); }
    void setEnabled(std::initializer_list<Control> controls, bool enabled);
    // A box whose handler kept an unsaved recording takes back its former value, its handler
    // not run again.
    void putBack(Control box);
    // The box handlers, run when a box takes a new value.
    void chkAudio_Click();
    void chkVideo_Click();
    void chkPreview_Click();
    void chkKarView_Click();
    void connectDriver();
    void startLiveBackground();
    void stopLiveBackground();
    void startCapture();
    void startAudioRecording();

    // CaptureCallbackHost.
    void clearStatus() override;
    void showFinishing() override;
    void abortCapture() override;
    void drawLiveFrame(const QImage &frame, int formatSize) override;

    // One try to save the finished recording (the save dialog cancelled keeps it too).
    enum class SaveEnd { Saved, Kept, Impossible };
    SaveEnd saveRecording();
    void setStatus(const QString &text, int colour);
    // The audio recording's progress with the notices that stay under it until Stop.
    void showProgress();
    void setNote(const QString &text);
    void setBusy(bool busy);
    void installCaptureCallbacks();
    void removeCaptureCallbacks();
    // The personal recordings folder, made when missing, with one trailing "/".
    QString personalFolder() const;
    void refreshFileListIfPersonal();

    Services m_services;
    RecordingState &m_state;
    CaptureSettings &m_capture;
    DisplaySettings &m_display;
    WaveAudioDevice &m_audio;
    CaptureCallbacks m_callbacks;
    std::unique_ptr<VidCap> m_device;
    std::unique_ptr<LiveBackground> m_live;
    std::unique_ptr<HostTimer> m_pump; // hands the recorder what its source holds
    AudioEncoderChoice m_encoder;      // of the last audio recording
    UnsavedRecording m_unsaved;        // the finished recording in the work file, if any
    std::array<bool, ControlCount> m_ticked{};
    std::array<bool, ControlCount> m_enabled;
    QString m_statusText;
    QString m_note;
    long m_pendingCaptureAction = 0;
    int m_statusColour = 0;
    bool m_loaded = false;
    bool m_driversCounted = false;
    bool m_driversLookedFor = false;
    bool m_busy = false;
    bool m_preview = false;
    bool m_startingWithSong = false; // Rec run by a song's start (Play Sync)
    bool m_keptUnsaved = false;      // the last box set was put back to keep a recording
    QString m_progress;              // the audio recording's kilobytes and seconds
    QString m_encoderNotice;         // shown under the progress when no box could tell it
    QString m_closeNotice;           // a close refused while recording: why
};
