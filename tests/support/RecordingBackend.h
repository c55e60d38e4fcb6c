/*
 * A CaptureBackend for tests. Each call appends a text entry to log, and to mirror when one is
 * set, and answers from public fields that the test sets beforehand: the driver names, whether
 * connecting and saving succeed, and which info chunks are refused. The capturing flag is set by
 * both capture calls, cleared by stop and abort, and reported through getStatus. Apart from the
 * cases those fields control, every call returns true.
 */
#pragma once

#include "platform/capture/CaptureBackend.h"

#include <QStringList>

#include <set>
#include <vector>

// A capture backend that logs each message with its arguments and answers from its fields.
class RecordingBackend : public CaptureBackend {
public:
    // Entries in call order, for example "connect 1", "on error set" or "audio format 44100/16/2".
    QStringList log;
    QStringList *mirror = nullptr; // also gets every entry; outlives the backend
    QStringList drivers{"Cam A", "Cam B", "Cam C"};
    std::set<int> unlisted; // indexes that fail to list
    bool connectSucceeds = true;
    DriverCaps caps;
    bool audioHardware = true;
    std::vector<CaptureSetup> setups; // every setup sent
    std::set<QByteArray> refusedChunks;
    WaveFormat audioFormat;
    // The callbacks installed, for a test to play the capture's part.
    CaptureErrorCallback onError;
    CaptureStatusCallback onStatus;
    CaptureVideoStreamCallback onVideoStream;
    bool saveSucceeds = true;
    QString saveFailure = QStringLiteral("Permission denied"); // the reason of a failed save

    bool driverDescription(int index, QString &name, QString &version) override
    {
        // With the three default drivers, index 1 gives "Cam B" and "v1"; index 3 is past the list
        // and gives false, and so does any index in unlisted.
        if (index >= drivers.size() || unlisted.count(index))
            return false;
        name = drivers[index];
        version = QStringLiteral("v%1").arg(index);
        return true;
    }
    void setPreviewWindow(QWidget *) override {}
    bool setCallbackOnError(CaptureErrorCallback cb) override
    {
        onError = cb;
        // The entry ends in " set" or " removed" depending on whether the callback is empty;
        // installing always succeeds.
        return note("on error", bool(cb));
    }
    bool setCallbackOnStatus(CaptureStatusCallback cb) override
    {
        onStatus = cb;
        return note("on status", bool(cb));
    }
    bool setCallbackOnYield(CaptureYieldCallback cb) override { return note("on yield", bool(cb)); }
    bool setCallbackOnFrame(CaptureFrameCallback cb) override { return note("on frame", bool(cb)); }
    bool setCallbackOnVideoStream(CaptureVideoStreamCallback cb) override
    {
        onVideoStream = cb;
        return note("on video stream", bool(cb));
    }
    bool setCallbackOnCapControl(CaptureControlCallback cb) override
    {
        return note("on cap control", bool(cb));
    }
    bool driverConnect(int index) override
    {
        // The connect is logged even when it fails; connectSucceeds alone decides the result.
        record(QStringLiteral("connect %1").arg(index));
        return connectSucceeds;
    }
    bool driverDisconnect() override { return note("disconnect"); }
    bool driverGetCaps(DriverCaps &c) override
    {
        c = caps;
        return note("caps");
    }
    bool fileSetCaptureFile(const QString &name) override { return note("capture file " + name); }
    bool fileAlloc(std::int64_t bytes) override
    {
        return note(QStringLiteral("alloc %1").arg(bytes));
    }
    bool fileSaveAs(const QString &name, QString &reason) override
    {
        // A failed save is still logged; reason gets saveFailure only on failure and is left
        // untouched on success.
        note("save as " + name);
        if (!saveSucceeds)
            reason = saveFailure;
        return saveSucceeds;
    }
    bool fileSetInfoChunk(const InfoChunk &chunk) override
    {
        // Logged with the id and the data as spaced hex, so data "AB" reads "41 42"; false only
        // for an id in refusedChunks.
        record("info chunk " + QString::fromLatin1(chunk.id) + " " +
               QString::fromLatin1(chunk.data.toHex(' ')));
        return !refusedChunks.count(chunk.id);
    }
    bool fileSaveDIB(const QString &name) override { return note("save dib " + name); }
    bool setAudioFormat(const WaveFormat &f) override
    {
        audioFormat = f;
        return note(QStringLiteral("audio format %1/%2/%3")
                        .arg(f.samplesPerSec)
                        .arg(f.bitsPerSample)
                        .arg(f.channels));
    }
    int getAudioFormat(WaveFormat &f) override
    {
        // Gives back the format last set by setAudioFormat, or a default-constructed one if none
        // was set, and always reports WaveFormat::HeaderBytes as the size.
        f = audioFormat;
        return WaveFormat::HeaderBytes;
    }
    bool dlgVideoFormat() override { return note("dlg format"); }
    bool dlgVideoSource() override { return note("dlg source"); }
    bool dlgVideoDisplay() override { return note("dlg display"); }
    int getVideoFormat(VideoFormat &f) override
    {
        // The same fixed format on every call; the size returned is that format's formatSize
        // field.
        f = VideoFormat{160, 120, 32, 40};
        note("video format");
        return f.formatSize;
    }
    int getVideoFormatSize() override { return 40; }
    bool dlgVideoCompression() override { return note("dlg compression"); }
    bool preview(bool on) override { return note(QStringLiteral("preview %1").arg(on)); }
    bool overlay(bool on) override { return note(QStringLiteral("overlay %1").arg(on)); }
    bool previewRate(int ms) override
    {
        return note(QStringLiteral("preview interval %1").arg(ms));
    }
    bool previewScale(bool on) override { return note(QStringLiteral("scale %1").arg(on)); }
    bool getStatus(CaptureStatus &s) override
    {
        // Built fresh on each call at 320 by 240, with audio hardware and capturing taken from the
        // fields.
        s = CaptureStatus{};
        s.imageWidth = 320;
        s.imageHeight = 240;
        s.audioHardware = audioHardware;
        s.capturingNow = capturing;
        return note("status");
    }
    bool grabFrame() override { return note("grab"); }
    bool captureSequence() override
    {
        capturing = true;
        return note("capture");
    }
    bool captureSequenceNoFile() override
    {
        capturing = true;
        return note("capture no file");
    }
    bool captureSetSetup(const CaptureSetup &s) override
    {
        setups.push_back(s);
        return note("set setup");
    }
    bool captureGetSetup(CaptureSetup &s) override
    {
        // A default setup with only keyAbort set, the same on every call.
        s = CaptureSetup{};
        s.keyAbort = 0x1b;
        return note("get setup");
    }
    bool captureStop() override
    {
        capturing = false;
        return note("stop");
    }
    bool captureAbort() override
    {
        capturing = false;
        return note("abort");
    }

    bool capturing = false;

private:
    // Always true, so any call that only notes itself succeeds.
    bool note(const QString &entry, bool arg)
    {
        record(entry + (arg ? " set" : " removed"));
        return true;
    }
    bool note(const QString &entry)
    {
        record(entry);
        return true;
    }
    void record(const QString &entry)
    {
        log << entry;
        if (mirror)
            *mirror << entry;
    }
};
