#pragma once

#include <QString>

struct RecordingState;

// What the rest of the program uses of performance recording: start-up loads the recorder's
// window, the player starts an armed recording, the options read and set its choices. The
// recorder registers itself in the neighbour registry.
class RecorderServices {
public:
    virtual ~RecorderServices() = default;

    // Creates the recording window inside the main frame (start-up, with the other windows).
    virtual void frmRecord_Load() {}
    // The program is asked to close: false refuses, while something records or while the host
    // keeps an unsaved recording it chose to save and did not.
    virtual bool frmRecord_QueryUnload() { return true; }

    // A recording armed to follow playback ("Play Sync") starts now (song loading, before the
    // file opens); true when it started.
    virtual bool SyncRecordStart() { return false; }
    // The captured video frame is the lyric background: the background is left alone.
    virtual bool CaptureBackground() const { return false; }
    // The background picture the live camera background replaced (kept while
    // CaptureBackground is set).
    virtual QString SavedBackPicture() const { return {}; }
    // A new look saved while the camera is the background: the picture to bring back.
    virtual void setSavedBackPicture(const QString &picture) { (void)picture; }
    // Rebuilds the text of the current capture settings.
    virtual void ShowRecordSettings() {}

    // The audio and video choices (0/1), the boxes of the recording window. Setting one to a
    // new value acts as its tick: the video choice connects or releases the capture driver.
    enum RecordBox { chkAudio, chkVideo };
    virtual int value(RecordBox box) const
    {
        (void)box;
        return 0;
    }
    virtual void setValue(RecordBox box, int value) { (void)box, (void)value; }
    // The last box set kept its former value because the host, asked about an unsaved
    // recording, chose to save it and the save was not made: the recording stays as it was.
    virtual bool keptUnsavedRecording() const { return false; }

    // How many capture drivers the recording window found (CaptureDriverCount). They are
    // counted at the first ask, not at the window's load: listing them starts the media
    // framework, which a start that plays a song at once does not wait for.
    virtual long captureDriverCount() { return 0; }

    // The recording values the options dialog reads and changes (the capture device in use,
    // the sound format, whether something records); null for a stand-in without them.
    virtual RecordingState *recordingState() { return nullptr; }
};
