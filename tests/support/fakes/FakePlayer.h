/*
 * Lets tests play the role of the player neighbour. Action calls append a line to the shared call
 * log, queries answer from public fields the test sets, and a few calls keep state so later
 * answers follow. The three check boxes are not stored here but in the program-wide player state,
 * so the core sees what setValue wrote. A hook lets a test run code when a song file is loaded,
 * and drops and the last played song are kept for inspection.
 */
#pragma once

#include "support/MemoryWindow.h"
#include "support/PlaceholderNeighbours.h"
#include "support/fakes/CallLog.h"

#include <QList>
#include <QMimeData>
#include <QString>

#include <array>
#include <functional>

// The player as the core and its neighbours reach it: each call in the log, the answers as
// the test sets them.
class FakePlayer : public PlaceholderPlayer {
public:
    explicit FakePlayer(CallLog &log) : m_log(log) {}
    // Out of line: the fake's virtual functions are compiled once, in its own file.
    ~FakePlayer() override;

    MemoryWindow frmPlay{0, 0, 6000, 1500};
    double markerPanelHeight = 0;

    struct Drop {
        // The pointer is kept as given, so a test may read it only while the data it passed still
        // lives.
        const QMimeData *data = nullptr;
        int effect = 0, button = 0, shift = 0;
        double x = 0, y = 0;
    };
    QList<Drop> drops;

    void frmPlay_Load() override;
    void InterrompiTutto() override { m_log.add("InterrompiTutto"); }
    void SetKarFont(const QString &name) override { m_log.add("SetKarFont(" + name + ")"); }
    void MPEGClose() override { m_log.add("MPEGClose"); }
    void MidiReset(int kind) override { m_log.add(QStringLiteral("MidiReset(%1)").arg(kind)); }
    void CloseMidiOutput() override { m_log.add("CloseMidiOutput"); }
    void PlaySong(const SongRequest &request) override
    {
        // Kept so that currentSong answers with the last request; the log line joins file and
        // title with a bar.
        lastSong = request;
        m_log.add(QStringLiteral("PlaySong %1|%2").arg(request.file, request.title));
    }
    SongRequest currentSong() const override { return lastSong; }
    SongRequest lastSong; // what PlaySong was last given
    void setLblErrore(const QString &text) override { m_log.add("lblErrore " + text); }
    void StopSong() override { m_log.add("StopSong"); }
    void InitResetSysex() override { m_log.add("InitResetSysex"); }
    void cmdPlay_Click() override { m_log.add("cmdPlay_Click"); }
    void cmdPause_Click() override { m_log.add("cmdPause_Click"); }
    void cmdStop_Click() override { m_log.add("cmdStop_Click"); }
    void cmdForward_Click() override { m_log.add("cmdForward_Click"); }
    void cmdRewind_Click() override { m_log.add("cmdRewind_Click"); }
    bool isEnabled(Button button) const override { return enabled.at(size_t(button)); }
    // Reads through checkFlag, so the answer comes from the shared player state: 1 for set, 0
    // otherwise.
    int value(CheckBox box) const override { return checkFlag(box) ? 1 : 0; }
    void setValue(CheckBox box, int value) override
    {
        // Indexed by the box's value to name it in the log, as in chkScan=1.
        static const char *const names[] = {"chKAll", "chkScan", "chkRandom"};
        m_log.add(QStringLiteral("%1=%2").arg(QLatin1String(names[box])).arg(value));
        // Only the value 1 sets the flag, and any other value clears it, though the log shows the
        // value as given.
        checkFlag(box) = value == 1;
    }
    void GoToMarker(int n) override { m_log.add(QStringLiteral("GoToMarker(%1)").arg(n)); }
    long LoadSelectedSongFile() override
    {
        m_log.add("LoadSelectedSongFile");
        // The hook lets a test stand in for the song load. Without one the call is only logged,
        // and the answer is always 0.
        if (onLoadSelectedSongFile)
            onLoadSelectedSongFile();
        return 0;
    }
    long MPEGGetPosition() override { return mpegPosition; }
    void Form_OLEDragDrop(const QMimeData *data, int effect, int button, int shift, double x,
                          double y) override
    {
        m_log.add("Form_OLEDragDrop");
        drops.append({data, effect, button, shift, x, y});
    }
    void ShowMidiInfo() override { m_log.add("ShowMidiInfo"); }
    QString ShowMP3Info(const QString &path) override
    {
        m_log.add("ShowMP3Info(" + path + ")");
        return mp3Info;
    }
    QString mp3Info; // what ShowMP3Info answers
    bool LoadingControls() const override { return loadingControls; }
    bool loadingControls = false;
    void AddMarker(const QString &caption, qint16, qint16, qint32, qint16 number, qint16 &) override
    {
        m_log.add(QStringLiteral("AddMarker %1 #%2").arg(caption).arg(number));
    }
    double picMarkerHeight() const override { return markerPanelHeight; }
    void MidiPanic() override { m_log.add("MidiPanic"); }
    void SendInstrument(int msb, int lsb, int program, int channel, int noEffects) override
    {
        m_log.add(QStringLiteral("SendInstrument(%1,%2,%3,%4,%5)")
                      .arg(msb)
                      .arg(lsb)
                      .arg(program)
                      .arg(channel)
                      .arg(noEffects));
    }
    bool InterruptAll() const override { return interruptAll; }
    bool Vocalist() const override { return vocalist; }
    void setTempoPercent(int percent) override
    {
        m_log.add(QStringLiteral("setTempoPercent(%1)").arg(percent));
    }
    void MPEGSetVolume(int volume, int pan) override
    {
        m_log.add(QStringLiteral("MPEGSetVolume(%1,%2)").arg(volume).arg(pan));
    }
    bool interruptAll = false;
    bool vocalist = false;

    // The play timer and the output device as a save of the options switches them. A device
    // in `failingDevices` is reported (as 704) and the mapper -1 opened instead.
    void setTimer2Enabled(bool enabled) override
    {
        m_log.add(enabled ? "Timer2 on" : "Timer2 off");
    }
    int MidiOutDevice() const override { return midiOutDevice; }
    void setMidiOutDevice(int device) override { midiOutDevice = device; }
    void OpenMidiOutDevice() override
    {
        m_log.add(QStringLiteral("OpenMidiOutDevice(%1)").arg(midiOutDevice));
        // A failing device logs the error box and then a second open of the mapper -1, leaving
        // midiOutDevice at -1. With device 2 in failingDevices, the log reads
        // OpenMidiOutDevice(2), device box 704, OpenMidiOutDevice(-1).
        if (failingDevices.contains(midiOutDevice)) {
            m_log.add("device box 704");
            midiOutDevice = -1;
            m_log.add("OpenMidiOutDevice(-1)");
        }
    }
    int midiOutDevice = -1;
    QList<int> failingDevices;

    // What the shortcut dispatcher reads and how the player answers it.
    std::array<bool, 7> enabled{true, true, true, true, true, true, true}; // by Button
    std::function<void()> onLoadSelectedSongFile;                          // a command let through
    long mpegPosition = 0;
    long remainingMs = 0;      // what remainingSongMs answers
    // Stays 99999 until the first endSongAfter call.
    long scanStopTime = 99999; // the last endSongAfter
    long remainingSongMs() override { return remainingMs; }
    void endSongAfter(long seconds) override { scanStopTime = seconds; }
    // Static because the flags live in shared state, not in any one fake.
    static bool &checkFlag(CheckBox box);

private:
    CallLog &m_log;
};
