/*
 * Recording fakes of the core's neighbouring subsystems and of its engine. The fakes that log all
 * write into one shared `CallLog`. `FakeNeighbours` owns one of each fake, and its constructor
 * resets the core's and neighbours' program-wide state. It then points the neighbour registry at
 * the fakes, and its destructor empties the registry and resets that state again. Each `*_Load`
 * override registers its `MemoryWindow` in the registry, and some fakes read or write the shared
 * player state directly. Tests then check the log and the fakes' public fields.
 */
#pragma once

// Recording fakes of the neighbouring subsystems and of the engine, for tests of the core.
// Header-only: include it only from tests that link zelvio_core.

#include "core/CoreState.h"
#include "core/EngineControl.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/ChordServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/SongBookServices.h"
#include "platform/engine/MidiOutApi.h"
#include "support/MemoryWindow.h"
#include "support/PlaceholderNeighbours.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>

// Every fake writes the calls it receives, in order, into one log. The fakes of subsystems
// with a stand-in derive from it and override what they record or answer differently.
struct CallLog {
    // Holds every logged call from all fakes sharing this log, in the order the calls were made.
    QStringList calls;
    void add(const QString &call) { calls << call; }
    // The calls that start with `prefix`, in order.
    QStringList starting(const QString &prefix) const
    {
        // Filters by plain prefix match. For example, given "MidiReset(1)", "StopSong",
        // "MidiReset(2)", `starting("MidiReset")` yields the first and third entries.
        QStringList out;
        for (const QString &c : calls) {
            if (c.startsWith(prefix))
                out << c;
        }
        return out;
    }
};

// Logs each player command under its own text. It answers queries from the public fields below or
// from the shared player state.
class FakePlayer : public PlaceholderPlayer {
public:
    explicit FakePlayer(CallLog &log) : m_log(log) {}

    MemoryWindow frmPlay{0, 0, 6000, 1500};
    double markerPanelHeight = 0;

    // Holds the arguments of one `Form_OLEDragDrop` call. The mime data pointer is stored as
    // given, not copied.
    struct Drop {
        const QMimeData *data = nullptr;
        int effect = 0, button = 0, shift = 0;
        double x = 0, y = 0;
    };
    QList<Drop> drops;

    // Puts `frmPlay` into the registry so later window lookups find it. It also copies the
    // window's height into the shared player state.
    void frmPlay_Load() override
    {
        m_log.add("frmPlay_Load");
        neighbours().windows.frmPlay = &frmPlay;
        sharedState().player.PlayerFormHeight = long(frmPlay.height());
    }
    void InterrompiTutto() override { m_log.add("InterrompiTutto"); }
    void SetKarFont(const QString &name) override { m_log.add("SetKarFont(" + name + ")"); }
    void MPEGClose() override { m_log.add("MPEGClose"); }
    void MidiReset(int kind) override { m_log.add(QStringLiteral("MidiReset(%1)").arg(kind)); }
    void CloseMidiOutput() override { m_log.add("CloseMidiOutput"); }
    // Keeps the request so that `currentSong` answers it, and logs it as "PlaySong file|title".
    void PlaySong(const SongRequest &request) override
    {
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
    // Uses the button's value as an index into `enabled`; `at` throws for values past 6.
    bool isEnabled(Button button) const override { return enabled.at(size_t(button)); }
    int value(CheckBox box) const override { return checkFlag(box) ? 1 : 0; }
    // Logs under the name at index `box`, so `chKAll`, `chkScan` and `chkRandom` are read as 0, 1
    // and 2. Only the value 1 sets the flag; 0 or 2 clear it.
    void setValue(CheckBox box, int value) override
    {
        static const char *const names[] = {"chKAll", "chkScan", "chkRandom"};
        m_log.add(QStringLiteral("%1=%2").arg(QLatin1String(names[box])).arg(value));
        checkFlag(box) = value == 1;
    }
    void GoToMarker(int n) override { m_log.add(QStringLiteral("GoToMarker(%1)").arg(n)); }
    // Logs the call and runs the test's hook, if one is set, while the call is still under way. It
    // returns 0 either way.
    long LoadSelectedSongFile() override
    {
        m_log.add("LoadSelectedSongFile");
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
    // Logs only the caption and number; the other arguments, including the reference one, are left
    // untouched.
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
    // For example, with `midiOutDevice` 2 listed in `failingDevices`, the log gets
    // "OpenMidiOutDevice(2)", "device box 704" and "OpenMidiOutDevice(-1)". `MidiOutDevice` then
    // answers -1.
    void OpenMidiOutDevice() override
    {
        m_log.add(QStringLiteral("OpenMidiOutDevice(%1)").arg(midiOutDevice));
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
    // Keeps 99999 until `endSongAfter` stores the seconds it is given.
    long scanStopTime = 99999; // the last endSongAfter
    long remainingSongMs() override { return remainingMs; }
    void endSongAfter(long seconds) override { scanStopTime = seconds; }
    // Returns a reference into the shared player state: `chKAll` maps to KAllMode, `chkScan` to
    // ScanMode, and any other box to RandomMode. `value` and `setValue` therefore read and write
    // the same flags the code under test sees.
    static bool &checkFlag(CheckBox box)
    {
        PlayerState &s = sharedState().player;
        return box == chKAll ? s.KAllMode : box == chkScan ? s.ScanMode : s.RandomMode;
    }

private:
    CallLog &m_log;
};

class FakeLyrics : public PlaceholderLyrics {
public:
    explicit FakeLyrics(CallLog &log) : m_log(log) {}

    MemoryWindow frmLyric{0, 0, 6000, 3000};

    // Registers `frmLyric` in the neighbour registry.
    void frmLyric_Load() override
    {
        m_log.add("frmLyric_Load");
        neighbours().windows.frmLyric = &frmLyric;
    }
    void cmdMinMax_Click() override { m_log.add("cmdMinMax_Click"); }
    void ShowSongScreen() override { m_log.add("ShowSongScreen"); }
    void cmdCharP_Click() override { m_log.add("cmdCharP_Click"); }
    void cmdCharM_Click() override { m_log.add("cmdCharM_Click"); }
    bool cmdCharPEnabled() const override { return charPEnabled; }
    bool cmdCharMEnabled() const override { return charMEnabled; }
    bool charPEnabled = true, charMEnabled = true;
    // Answers `frmLyric` even before `frmLyric_Load` has registered it.
    ChildWindow *KaraokeForm() override { return &frmLyric; }
    void cmdVideo2_Click() override { m_log.add("cmdVideo2_Click"); }
    void LayoutLyricPictures() override { m_log.add("LayoutLyricPictures"); }
    void Unload_frmVideo2() override { m_log.add("Unload frmVideo2"); }
    void Unload_frmMidiInfo() override { m_log.add("Unload frmMidiInfo"); }
    void frmMidiInfo_Show() override { m_log.add("frmMidiInfo_Show"); }
    // Resets the row silently; the call is not logged.
    void ClearHighlightRow() override { highlightRow = 0; }
    int highlightRow = 0; // the lyric row marked as sung

private:
    CallLog &m_log;
};

// Logs library commands and answers the player's read-ahead queries from the fields below. Its
// recordset writes its moves into the same log.
class FakeLibrary : public LibraryServices {
public:
    // `records` shares the log, so recordset moves are logged among the library's calls.
    explicit FakeLibrary(CallLog &log) : records(log), m_log(log) {}

    MemoryWindow frmDataGrid{0, 0, 6000, 4000};
    QStringList booked;
    // With the default -1, no call is refused on count alone.
    int refuseBooking = -1; // the n-th BookSong call (from 0) is refused
    // The views the player's read-ahead looks at.
    int dbView = 0;
    QString gridMidiFile; // column 11 of the grid's current row
    bool atEnd = false;   // the database view's recordset is at its end
    int booking = 0;      // chkBooking
    int queueRows = 0;    // songs in the booking queue
    QString firstBooking; // grdPren row 1, column 4
    QStringList files;    // ListView1 items
    int selectedFile = 0; // 1-based, 0 none

    void frmDataGrid_Load() override
    {
        m_log.add("frmDataGrid_Load");
        neighbours().windows.frmDataGrid = &frmDataGrid;
    }
    int bookingCount() const override { return queueRows; }
    // Counts every call, refused ones included, and logs each one. For example, with
    // `refuseBooking` 1 the first call books, the second is refused and the third books. A call
    // with `byPath` false is always refused.
    bool BookSong(bool byPath, const QString &path) override
    {
        const int call = m_bookCalls++;
        m_log.add(QStringLiteral("BookSong %1").arg(path));
        if (!byPath || call == refuseBooking)
            return false;
        booked << path;
        return true;
    }
    void Form_Resize() override { m_log.add("DataGrid Form_Resize"); }
    void grdDataGrid_Refresh() override { m_log.add("grdDataGrid_Refresh"); }
    void PlayBooking(long n) override { m_log.add(QStringLiteral("PlayBooking(%1)").arg(n)); }
    int optDBFile() const override { return dbView; }
    QString grdDataGridText(int column) const override
    {
        return column == 11 ? gridMidiFile : QString();
    }
    void grdDataGrid_DblClick() override
    {
        // Logs the recordset position at the moment of the double click.
        m_log.add(QStringLiteral("grdDataGrid_DblClick @%1").arg(records.position));
    }
    void grdDataGrid_SetFocus() override { m_log.add("grdDataGrid_SetFocus"); }
    // A non-zero `listCount` overrides the size of `files`.
    int ListView1Count() const override { return listCount ? listCount : int(files.size()); }
    QString ListView1Text(int item) const override { return files.value(item - 1); }
    // A non-zero `listSelected` wins over `selectedFile`. With `listSelected` 0 and `selectedFile`
    // 2, only item 2 reads as selected.
    bool ListView1Selected(int item) const override
    {
        return item == (listSelected ? listSelected : selectedFile);
    }
    void ListView1_DblClick() override
    {
        m_log.add(QStringLiteral("ListView1_DblClick @%1").arg(listSelected));
    }
    void ListView1_SetFocus() override { m_log.add("ListView1_SetFocus"); }
    void ListView1_StartLabelEdit() override {}
    // Logs the move and makes `n` the selected item, which `ListView1SelectedItem` and
    // `ListView1Selected` then report.
    void SelectListItem(long n) override
    {
        m_log.add(QStringLiteral("SelectListItem(%1)").arg(n));
        listSelected = int(n);
    }
    void tvwDirTree_StartLabelEdit() override {}
    void picFiles_Refresh() override {}
    void Data1_Refresh() override {}
    QString Data1RecordSource() const override { return QString(); }
    void setData1RecordSource(const QString &) override {}
    void ShowSongList() override { m_log.add("ShowSongList"); }
    void SelectQueryByKey(QChar key) override
    {
        m_log.add(QStringLiteral("SelectQueryByKey(%1)").arg(key));
    }
    void FindInColumn(const QString &) override {}
    long FindInFolder(const QString &) override { return 0; }
    void FindNext() override {}
    void QuickSelect() override { m_log.add("QuickSelect"); }
    void CopyOrMoveFilesTo(const QString &, const QString &, bool) override {}
    void DeleteSongs(const QString &, bool) override {}
    void AddFilesToDB() override {}
    void FillFileList() override { ++fileListFills; }
    int fileListFills = 0;
    void ReloadTreeView(const QString &) override {}
    void NewFolder() override {}
    void DeleteFolder() override {}
    void cmdRefresh_Click() override {}
    void DB_New() override {}
    void DB_Open() override {}
    void DB_Close() override {}
    void CompactDatabaseFile() override {}
    void SetGridColumnWidths() override {}
    void PrintSelectedSongs(const QString &, const QString &, int) override {}
    int chkBooking() const override { return booking; }
    // Only row 1, column 4 has a value; every other cell is empty.
    QString grdPrenText(int row, int column) const override
    {
        return row == 1 && column == 4 ? firstBooking : QString();
    }
    bool Data1EOF() const override { return atEnd; }

    // The Data1 cursor over `count` records, positions 1..count (0 BOF, count + 1 EOF).
    class FakeRecordset : public Recordset {
    public:
        explicit FakeRecordset(CallLog &log) : m_log(log) {}
        // Holds the number of records; with 0, the cursor is at both BOF and EOF.
        long count = 0;
        // Sets the 1-based current record; a test may set it directly without logging.
        long position = 1;
        void MoveFirst() override { moved("MoveFirst", 1); }
        void MoveNext() override { moved("MoveNext", position + 1); }
        void MovePrevious() override { moved("MovePrevious", position - 1); }
        void MoveLast() override { moved("MoveLast", count); }
        void Move(long n) override { moved(QStringLiteral("Move(%1)").arg(n), position + n); }
        bool isEOF() const override { return count == 0 || position > count; }
        bool isBOF() const override { return count == 0 || position < 1; }
        long RecordCount() const override { return count; }

    private:
        // Logs the move, then clamps the target to 0..count+1. With count 3 at position 3,
        // `MoveNext` gives 4 (EOF) and stays at 4 if repeated. `Move(-5)` from 2 lands on 0 (BOF),
        // and `MoveLast` on an empty set lands on 0.
        void moved(const QString &call, long to)
        {
            m_log.add(call);
            position = std::clamp(to, 0L, count + 1);
        }
        CallLog &m_log;
    };
    Recordset &Data1Recordset() override { return records; }
    int ListView1SelectedItem() const override { return listSelected; }
    void ListView1_EnsureVisible() override { m_log.add("ListView1_EnsureVisible"); }

    FakeRecordset records;
    // Refers to `booking` in this same object, so writes through either name change both.
    int &bookingTicked = booking; // chkBooking, as the shortcut tests name it
    int listCount = 0;            // items of ListView1
    int listSelected = 0;         // its selected item, 0 none

private:
    CallLog &m_log;
    int m_bookCalls = 0;
};

// Logs the mixer's window, chord and song book calls and keeps channel displays in fields. It
// parses chords the same way as the standalone chord fake.
class FakeMixer : public MixerServices {
public:
    explicit FakeMixer(CallLog &log) : m_log(log) {}

    MemoryWindow frmIndic{0, 0, 3000, 5000};
    MixerControlSizes sizes;
    QList<MixerControlPlacement> placements; // what the arrangement gave the controls
    QStringList chordNames{"Am", "C", "G7", "Dm"};
    QStringList parsedChords;
    QList<qint32> parsedChordIndices;
    int songChordCount = 0;
    int chordMark = 0;
    int chordShift = 0;

    void ApplyChannelDisplays() override { m_log.add("ApplyChannelDisplays"); }
    // Registers `frmIndic` in the neighbour registry.
    void loadMixer() override
    {
        m_log.add("loadMixer");
        neighbours().windows.frmIndic = &frmIndic;
    }
    void LoadChords() override { m_log.add("LoadChords"); }
    // Logs first, then runs the hook; inside `FakeNeighbours` the hook flips `chords.shown`.
    void toggleChordWindow() override
    {
        m_log.add("toggleChordWindow");
        if (onChordsClick)
            onChordsClick();
    }
    // What the Chords button does to the chord state (FakeNeighbours: shows or hides).
    std::function<void()> onChordsClick;
    void SetProgram(int) override {}
    void showSoundPad() override { m_log.add("frmWaveSound"); }
    void showBankDialog() override {}
    void printSongBook(const SongRequest &song) override
    {
        m_log.add("printSongBook");
        printed << song;
    }
    void ApplySongParams(const SongRequest &, bool) override { m_log.add("ApplySongParams"); }
    QList<SongRequest> printed; // the songs whose song book was printed
    // Logs the call as "AddSongBookLyric text@time line:position".
    void AddSongBookLyric(const QString &text, qint32 time, int line, int position) override
    {
        m_log.add(QStringLiteral("AddSongBookLyric %1@%2 %3:%4")
                      .arg(text)
                      .arg(time)
                      .arg(line)
                      .arg(position));
    }
    void AddSongBookChord(qint32 time) override
    {
        m_log.add(QStringLiteral("AddSongBookChord %1").arg(time));
    }
    // The channels' level displays pgrMidi.
    int pgrMidi(int channel) const override { return levels.at(size_t(channel)); }
    void setPgrMidi(int channel, int value) override { levels.at(size_t(channel)) = value; }
    std::array<int, 16> levels{};
    // Every text given to ParseChordSymbol is a new chord of the song; ChordType knows the
    // texts in `chordNames`.
    QString ParseChordSymbol(const QString &text, qint32 index, int) override
    {
        parsedChords << text;
        parsedChordIndices << index;
        chordMark = ++songChordCount;
        chordShift = 1;
        return text;
    }
    int ChordMark() const override { return chordMark; }
    int ChordShift() const override { return chordShift; }
    int ChordType(const QString &text) override { return chordNames.contains(text) ? 1 : 0; }
    int SongChordCount() const override { return songChordCount; }
    MixerControlSizes controlSizes() const override { return sizes; }
    void placeControls(const MixerControlPlacement &placement) override { placements << placement; }

    // The player's calls at song start, panic and stop.
    void ResetChannelIndicators() override { m_log.add("ResetChannelIndicators"); }
    void SetChannelLabels() override { m_log.add("SetChannelLabels"); }
    void ResetMixerControls() override { m_log.add("ResetMixerControls"); }
    void ResetNoteStates() override { m_log.add("ResetNoteStates"); }
    void ChannelLightsOff() override { m_log.add("ChannelLightsOff"); }
    void setLblProgram(int channel, const QString &caption) override
    {
        // `& 15` keeps the index within 0..15, so channel 17 writes entry 1.
        lblProgram[size_t(channel & 15)] = caption;
    }
    void setImgVocVisible(bool visible) override { imgVoc = visible; }
    void setLblKey(const QString &text) override { lblKey = text; }
    void setLblTempo(const QString &text) override { lblTempo = text; }
    void ClearKeyboard() override { m_log.add("ClearKeyboard"); }
    void clearPrevChords() override { m_log.add("clearPrevChords"); }
    void resetChordChannelButtons() override { m_log.add("resetChordChannelButtons"); }
    void ChordNoteEvent(int channel, int note, int value) override
    {
        m_log.add(QStringLiteral("ChordNoteEvent %1 %2 %3").arg(channel).arg(note).arg(value));
    }
    void RecognizeChord() override { m_log.add("RecognizeChord"); }
    QString LastChordName() const override { return lastChordName; }
    QString TranslateChordText(const QString &coded) const override { return coded; }
    // Chords are numbered from 1, and a number with no parsed chord gives an empty string.
    QString SongChord(int n) const override { return parsedChords.value(n - 1); }
    QString lastChordName;

    std::array<QString, 16> lblProgram;
    bool imgVoc = false;
    QString lblKey, lblTempo;

private:
    CallLog &m_log;
};

class FakeDbTools : public PlaceholderDbTools {
public:
    explicit FakeDbTools(CallLog &log) : m_log(log) {}
    void frmAutName_Show() override { m_log.add("frmAutName"); }
    void frmUtilities_Show() override { m_log.add("frmUtilities"); }
    void frmMidiUtil_Show() override { m_log.add("frmMidiUtil"); }
    void frmSelect_Show() override { m_log.add("frmSelect"); }
    void frmImport_Show() override { m_log.add("frmImport"); }
    void frmQueryes_Show() override { m_log.add("frmQueryes"); }
    void frmReport_Show() override { m_log.add("frmReport"); }

private:
    CallLog &m_log;
};

class FakeOptions : public PlaceholderOptions {
public:
    explicit FakeOptions(CallLog &log) : m_log(log) {}
    void SaveOptions() override { m_log.add("SaveOptions"); }
    void frmOptions_Show() override { m_log.add("frmOptions"); }
    void frmAbout_Show() override { m_log.add("frmAbout"); }
    void cmdRegister_Click() override { m_log.add("cmdRegister_Click"); }

private:
    CallLog &m_log;
};

class FakeRecorder : public PlaceholderRecorder {
public:
    explicit FakeRecorder(CallLog &log) : m_log(log) {}
    void chkPreview_Click() override { m_log.add("chkPreview_Click"); }
    // Logs the call and always reports that recording did not start.
    bool SyncRecordStart() override
    {
        m_log.add("SyncRecordStart");
        return false;
    }
    void ShowRecordSettings() override { m_log.add("ShowRecordSettings"); }

private:
    CallLog &m_log;
};

// Logs the engine's start and finish calls. `FakeNeighbours` builds one but does not place it in
// the registry.
class FakeEngine : public EngineControl {
public:
    explicit FakeEngine(CallLog &log) : m_log(log) {}

    int initResult = 1;

    // Logs all five arguments in order and returns `initResult` unchanged.
    int mMidiOutInit(int resetFlag, int emulator, int realTime, int callBack,
                     int timerAccuracy) override
    {
        m_log.add(QStringLiteral("mMidiOutInit(%1,%2,%3,%4,%5)")
                      .arg(resetFlag)
                      .arg(emulator)
                      .arg(realTime)
                      .arg(callBack)
                      .arg(timerAccuracy));
        return initResult;
    }
    void mMidiOutFinalize() override { m_log.add("mMidiOutFinalize"); }

private:
    CallLog &m_log;
};

// The mixer's chord engine as the player and the core reach it: whether its window is shown
// and its scan, as the test sets them, and how often a song's start and end cleared it.
class FakeChords : public ChordServices {
public:
    bool chordsShown() const override { return shown; }
    int scanMode() const override { return scan; }
    // Counts the calls; nothing else changes.
    void forgetLastChord() override { ++lastChordsForgotten; }
    void forgetLastHistoryEntry() override { ++historyEntriesForgotten; }

    bool shown = false;
    int scan = -1;
    int lastChordsForgotten = 0;
    int historyEntriesForgotten = 0;
};

// A song book collection as the player, the lyrics and the library see it: whether it
// collects and its key, as the test sets them, and the melody notes handed in (ms).
class FakeSongBook : public SongBookServices {
public:
    bool collecting() const override { return on; }
    int printTranspose() const override { return transpose; }
    void setPrintTranspose(int semitones) override { transpose = semitones; }
    void melodyNoteOn(qint32 time) override { melodyNotes << time; }

    bool on = false;
    int transpose = 0;
    QList<qint32> melodyNotes;
};

// Every fake, installed in the neighbour registry for its lifetime, with the program-wide
// state of the core and its neighbours reset.
// The mixer's channels as the player, the library and the core reach them: the values they
// set, the program changes asked for, and (with `logCalls`) each change in the log, in order.
// The tables and the key go on to the installed engine, as the mixer's would.
class FakeChannelMixer : public ChannelMixerServices {
public:
    // Takes the log in which calls are written; apart from `FadeOut`, the restore and the
    // switches, calls are logged only while `logCalls` is set.
    explicit FakeChannelMixer(CallLog &log) : m_log(log) {}

    int tempo() const override { return tempoPercent; }
    // The clamped value is both stored and logged, so a request above `MaxTempo` appears as
    // `MaxTempo`.
    void setTempo(int percent) override
    {
        tempoPercent = std::clamp(percent, MinTempo, MaxTempo);
        note(QStringLiteral("setTempo(%1)").arg(tempoPercent));
    }
    int transpose() const override { return semitones; }
    // Clamps the value and logs it when `logCalls` is set. It passes the value to `mMidiOutTrans`
    // whether or not it is logged.
    void setTranspose(int value) override
    {
        semitones = std::clamp(value, MinTranspose, MaxTranspose);
        note(QStringLiteral("setTranspose(%1)").arg(semitones));
        mMidiOutTrans(semitones);
    }
    const ChannelFlags &mutedChannels() const override { return muted; }
    // Hands `mMidiOutMuted` a pointer to this object's own copy of the table, not to the caller's
    // table.
    void setMutedChannels(const ChannelFlags &table) override
    {
        muted = table;
        note("setMutedChannels(" + text(table) + ")");
        mMidiOutMuted(muted.data());
    }
    // Changes one entry of a copy and goes through `setMutedChannels`, so the log and the engine
    // get the whole table. For example, muting channel 3 from all zeros logs
    // "setMutedChannels(0,0,0,1,0,...)".
    void setChannelMuted(int channel, bool on) override
    {
        ChannelFlags table = muted;
        table[std::size_t(channel)] = on ? 1 : 0;
        setMutedChannels(table);
    }
    const ChannelFlags &lockedChannels() const override { return locked; }
    void setLockedChannels(const ChannelFlags &table) override
    {
        locked = table;
        note("setLockedChannels(" + text(table) + ")");
        mMidiOutLocked(locked.data());
    }
    // Changes one entry of a copy and passes the whole table through `setLockedChannels`, as
    // muting does.
    void setChannelLocked(int channel, bool on) override
    {
        ChannelFlags table = locked;
        table[std::size_t(channel)] = on ? 1 : 0;
        setLockedChannels(table);
    }
    // Reads return false for channels outside 0..15, while `setChannelOn` writes with `at` and
    // throws for them.
    bool channelOn(int channel) const override { return flag(on, channel); }
    void setChannelOn(int channel, bool value) override { on.at(std::size_t(channel)) = value; }
    bool channelUsed(int channel) const override { return flag(used, channel); }
    void setChannelUsed(int channel, bool value) override { used.at(std::size_t(channel)) = value; }
    int melodyChannel() const override { return melody; }
    void setMelodyChannel(int channel) override { melody = channel; }
    bool melodySwitchedOff() const override { return melodyOff; }
    void setMelodySwitchedOff(bool off) override { melodyOff = off; }
    int savedMasterLevel() const override { return savedMaster; }
    void setSavedMasterLevel(int level) override { savedMaster = level; }
    int soloChannel() const override { return solo; }
    void setSoloChannel(int channel) override
    {
        solo = channel;
        note(QStringLiteral("setSoloChannel(%1)").arg(channel));
        mMidiOutSolo(channel);
    }
    void setChannelProgram(int channel, int program) override
    {
        // Appends each request as a {channel, program} pair, in call order.
        programs << QList<int>{channel, program};
        note(QStringLiteral("setChannelProgram(%1,%2)").arg(channel).arg(program));
    }
    // Stores the program in the channel's patch even when the result is false. The result is the
    // negation of `channelLocked(channel)`.
    bool songProgramChange(int channel, int program) override
    {
        patches.at(std::size_t(channel)).Program = program;
        return !channelLocked(channel);
    }
    const ChannelPatch &channelPatch(int channel) const override
    {
        // `& 15` folds any channel into 0..15.
        return patches.at(std::size_t(channel & 15));
    }
    void songBankSelect(int channel, int controller, int value) override
    {
        // Controller 0 sets BankMsb; any other controller sets BankLsb.
        ChannelPatch &patch = patches.at(std::size_t(channel));
        (controller == 0 ? patch.BankMsb : patch.BankLsb) = value;
    }
    // Fills all sixteen patches with {0, 0, -1}, then sets channel 9's Program to 0.
    void resetChannelPatches() override
    {
        patches.fill(ChannelPatch{0, 0, -1});
        patches[9].Program = 0;
    }
    const MasterControllers &masterControllers() const override { return masters; }
    void setMasterControllers(const MasterControllers &table) override { masters = table; }
    void setMasterScale(int entry, int value) override { masters.scale[entry] = value; }
    int masterLevel() const override { return master; }
    void setMasterLevel(int level) override { master = level; }
    void RestoreMasterVolume() override { m_log.add("RestoreMasterVolume"); }
    // A fade of no length: it ends (as `fadeEnd` says) before FadeOut returns.
    void FadeOut(long ms, FadeOutDone done) override
    {
        m_log.add(QStringLiteral("FadeOut(%1)").arg(ms));
        if (onFadeOut)
            onFadeOut();
        if (done)
            done(fadeEnd);
    }
    // Logged only while `logCalls` is set, unlike `FadeOut`, which always logs.
    void CancelFadeOut() override { note("CancelFadeOut"); }
    bool fadingOut() const override { return fading; }

    // The switches, as the core's commands call them.
    bool switchChannel(int channel, bool value) override
    {
        m_log.add(QStringLiteral("switchChannel(%1,%2)").arg(channel).arg(value ? "on" : "off"));
        on.at(std::size_t(channel)) = value;
        return true;
    }
    void toggleSolo(int channel) override
    {
        m_log.add(QStringLiteral("toggleSolo(%1)").arg(channel));
    }
    void toggleMelody() override { m_log.add("toggleMelody"); }
    void toggleVocalist() override { m_log.add("toggleVocalist"); }

    // The song's controller values, by controller number and channel.
    int controllerValue(int entry, int channel) const override
    {
        return values.value({masters.numbers.value(entry), channel}, -1);
    }
    void resetControllerValues() override
    {
        values.clear();
        m_log.add("resetControllerValues");
    }
    void resetChannelControllers(int channel) override
    {
        // Gives each controller listed in `masters.numbers` its start value on this channel: 127
        // for controller 7, 64 for controller 10, and 0 for the rest.
        for (int controller : masters.numbers)
            values[{controller, channel}] = controller == 7 ? 127 : controller == 10 ? 64 : 0;
    }
    void songControlChange(int channel, int controller, int value) override
    {
        // Keys the value by controller number and stores it whatever the channel's on state.
        values[{controller, channel}] = value;
    }
    void setChannelController(int channel, int entry, int value) override
    {
        // Skips channels that are switched off, or outside 0..15, and leaves their values as they
        // were.
        if (channelOn(channel))
            values[{masters.numbers.value(entry), channel}] = value;
    }
    int selectedChannel() const override { return selected; }
    void setSelectedChannel(int channel) override { selected = channel; }
    int pickedInstrument() const override { return picked; }
    void setPickedInstrument(int value) override { picked = value; }

    // Joins the entries with commas, e.g. a table starting 1, 0, 1 gives "1,0,1,...".
    static QString text(const ChannelFlags &table)
    {
        QStringList bits;
        for (std::uint8_t b : table)
            bits << QString::number(b);
        return bits.join(',');
    }

    int tempoPercent = 0;
    int semitones = 0;
    ChannelFlags muted{};
    ChannelFlags locked{};
    std::array<bool, 16> on{};
    std::array<bool, 16> used{};
    int melody = 0;
    bool melodyOff = false;
    int savedMaster = -1;
    int solo = -1;
    QList<QList<int>> programs; // channel, program
    std::array<ChannelPatch, 16> patches{};
    MasterControllers masters;
    int master = 100;                  // the master level
    QMap<QPair<int, int>, int> values; // the song's controller values: controller, channel
    bool fading = false;
    std::function<void()> onFadeOut; // a key let through while the volume fades
    FadeOutEnd fadeEnd = FadeOutEnd::Completed;
    int selected = 0;
    int picked = 0;
    bool logCalls = false;

private:
    // Treats out-of-range channels as false instead of indexing past the array.
    static bool flag(const std::array<bool, 16> &table, int channel)
    {
        return channel >= 0 && channel < 16 && table[std::size_t(channel)];
    }
    void note(const QString &call)
    {
        if (logCalls)
            m_log.add(call);
    }
    CallLog &m_log;
};

// Owns one of each fake and installs them while it lives; a test builds one before running the
// core code.
class FakeNeighbours {
public:
    // Resets the program-wide state and the registry before pointing the registry at the fakes, so
    // nothing from an earlier test stays visible.
    FakeNeighbours()
    {
        sharedState() = SharedState();
        coreState() = CoreState();
        Neighbours &n = neighbours();
        n = Neighbours();
        n.player = &player;
        n.lyrics = &lyrics;
        n.library = &library;
        n.mixer = &mixer;
        n.channels = &channels;
        n.chords = &chords;
        n.songBook = &songBook;
        // The hook captures `this`, so the mixer's Chords button toggles this instance's
        // `chords.shown`.
        mixer.onChordsClick = [this] { chords.shown = !chords.shown; };
        n.dbtools = &dbtools;
        n.options = &options;
        n.recorder = &recorder;
    }
    // Empties the registry before the fakes are destroyed, so no registry pointer outlives its
    // fake. It then resets the shared state again.
    ~FakeNeighbours()
    {
        neighbours() = Neighbours();
        sharedState() = SharedState();
        coreState() = CoreState();
    }
    // Copying is disabled because the registry and the chords hook hold this instance's addresses.
    FakeNeighbours(const FakeNeighbours &) = delete;
    FakeNeighbours &operator=(const FakeNeighbours &) = delete;

    // Declared first, so it is built before every fake that keeps a reference to it and destroyed
    // after them.
    CallLog log;
    FakePlayer player{log};
    FakeLyrics lyrics{log};
    FakeLibrary library{log};
    FakeMixer mixer{log};
    FakeChannelMixer channels{log};
    FakeChords chords;
    FakeSongBook songBook;
    FakeDbTools dbtools{log};
    FakeOptions options{log};
    FakeRecorder recorder{log};
    // Built here but not placed in the registry.
    FakeEngine engine{log};
};
