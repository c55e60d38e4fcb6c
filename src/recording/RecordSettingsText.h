#pragma once

#include <QString>

// What the settings summary of the recording window is built from.
struct RecordSettingsInput {
    long RecordMode = 0; // 1 audio, 2 video
    bool preview = false;
    bool statusRead = false; // the capture's image size is known
    int imageWidth = 0, imageHeight = 0;
    long CaptureRate = 15;
    long PreviewRate = 3;
    long CapSave = 2;
    bool AudioCapture = true;
    QString formatTag; // trailing blanks are cut
    QString formatName;
};

// The summary: `note` for the status line in light blue, or `lines` (CR LF after each) for
// the note label while the preview shows. Nothing for mode 0.
struct RecordSettingsText {
    QString note;
    QString lines;
    bool inLabel = false;
};

RecordSettingsText ShowRecordSettings(const RecordSettingsInput &in);
