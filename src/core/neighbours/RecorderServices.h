#pragma once

#include <QString>

// What the application core uses of performance recording. The recording window frmRecord
// registers itself in the child-window registry when it loads.
class RecorderServices {
public:
    virtual ~RecorderServices() = default;

    // Creates the recording window inside the main frame (start-up, with the other windows).
    virtual void frmRecord_Load() {}

    // The preview switch: changes the preview, then arranges.
    virtual void chkPreview_Click() = 0;

    // What song loading and the lyrics read. No-ops until the recording window lands.
    // A recording armed to follow playback starts now (song loading, before the file opens);
    // true when it started.
    virtual bool SyncRecordStart() { return false; }
    // The captured video frame is the lyric background: the background is left alone.
    virtual bool CaptureBackground() const { return false; }
    // The recording's frame procedure repaints the lyric pictures right now.
    virtual bool FrameRepaint() const { return false; }
    // The background picture the live camera background replaced (kept while
    // CaptureBackground is set).
    virtual QString SavedBackPicture() const { return {}; }
    // A new look saved while the camera is the background: the picture to bring back.
    virtual void setSavedBackPicture(const QString &picture) { (void)picture; }
    // Rebuilds the window's text of the current capture settings.
    virtual void ShowRecordSettings() {}

    // The recording window's audio and video boxes (0/1). Reading them loads the window
    // hidden; setting one runs its click handler, which connects or releases the driver.
    enum RecordBox { chkAudio, chkVideo };
    virtual int value(RecordBox box) const
    {
        (void)box;
        return 0;
    }
    virtual void setValue(RecordBox box, int value) { (void)box, (void)value; }
};
