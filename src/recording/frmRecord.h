#pragma once

#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/WidgetWindow.h"
#include "lyrics/surface/LyricPicture.h"
#include "platform/media/AudioFileEncoder.h"
#include "recording/CaptureCallbacks.h"
#include "recording/RecordingState.h"
#include "recording/UnsavedRecording.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>

class Clock;
class CoreServices;
class HostTimer;
class LibraryDialogs;
class LiveBackground;
class LyricRenderer;
class QCheckBox;
class QLabel;
class QPushButton;
class TimerHost;
class VidCap;
class WaveAudioDevice;
class CaptureSettings;
class DisplaySettings;

// The recording window below the mixer: records the sound alone through the "waveaudio"
// recorder, or picture and sound through the capture object, shows the live camera picture
// behind the lyrics, takes photos and saves the recordings.
class frmRecord : public QWidget, public RecorderServices, private CaptureCallbackHost {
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
    };

    explicit frmRecord(Services services, QWidget *parent = nullptr);
    ~frmRecord() override;

    // RecorderServices.
    void frmRecord_Load() override;
    void chkPreview_Click() override;
    bool SyncRecordStart() override;
    bool CaptureBackground() const override { return m_state.CaptureBackground; }
    bool FrameRepaint() const override;
    QString SavedBackPicture() const override { return m_state.SavedBackPicture; }
    void setSavedBackPicture(const QString &picture) override
    {
        m_state.SavedBackPicture = picture;
    }
    int value(RecordBox box) const override;
    void setValue(RecordBox box, int value) override;

    void Form_Load();
    void chkAudio_Click();
    void chkVideo_Click();
    void chkKarView_Click();
    void cmdRec_Click();
    void cmdStop_Click();
    void cmdSave_Click();
    void cmdPhoto_Click();
    void cmdOptions_Click();
    void timAction_Timer();
    void timStatus_Timer();
    bool SyncRecordStop();
    // False while a capture (with message 1340) or an audio recording runs; otherwise the
    // unsaved recording is offered for saving and true returned.
    bool Form_QueryUnload();
    void ShowRecordSettings() override;
    void UpdatePhotoButton();
    bool ReleaseRecording();
    int SendAudioCommand(const QString &command);

    // Status line setters: light red with a beep, black, light blue.
    void ShowStatusError(const QString &text) override;
    void ShowStatusInfo(const QString &text) override;
    void ShowStatusNote(const QString &text);
    void RecordingEnded() override;

    // The status line's palette colour (QBColor index) for tests and the options dialog.
    int statusColour() const { return m_statusColour; }
    RecordingState &state() { return m_state; }
    CaptureCallbacks &callbacks() { return m_callbacks; }
    LiveBackground *liveBackground() { return m_live.get(); }
    // The sub-window inside the main frame, as the arrangement places it.
    ChildWindow &childWindow() { return m_child; }

    QCheckBox *chkAudio, *chkVideo, *chkPreview, *chkKarView, *chkSync;
    QPushButton *cmdRec, *cmdStop, *cmdSave, *cmdPhoto, *cmdOptions;
    QLabel *lblStatus, *lblNote;
    LyricPicture picWork;
    std::unique_ptr<HostTimer> timAction, timStatus;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // CaptureCallbackHost.
    void clearStatus() override;
    void showFinishing() override;
    void abortCapture() override;
    void drawLiveFrame(const QImage &frame, int formatSize) override;

    // One try to save the finished recording (the save dialog cancelled keeps it too).
    enum class SaveEnd { Saved, Kept, Impossible };
    SaveEnd saveRecording();
    void setStatus(const QString &text, int colour);
    bool refusesClose();
    // The rows of boxes and buttons across the window's width, and the labels below them.
    void layoutControls();
    // The labels for the layout with or without the preview, and the window's height for it.
    void layoutLabels(bool preview);
    void setWindowHeight(int pixels);
    void installCaptureCallbacks();
    void removeCaptureCallbacks();
    // The personal recordings folder, made when missing, with one trailing "/".
    QString personalFolder() const;
    void refreshFileListIfPersonal();
    void setBusyCursor(bool on);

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
    long m_pendingCaptureAction = 0;
    int m_statusColour = 0;
    bool m_loaded = false;
    bool m_busyCursor = false;
    bool m_preview = false;
    WidgetWindow m_child;
};
