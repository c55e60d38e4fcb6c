#pragma once

#include "core/neighbours/DbToolsServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/WidgetWindow.h"

#include <QByteArray>
#include <QString>

// Quiet stand-ins of the neighbouring subsystems for tests of the core and of the windows
// that call them: each permanent child is an empty window with its caption and design
// height, so the frame tiles real windows; PlaySong shows the path in status panel 2.
// Everything else does nothing. The recording fakes derive from them.
class PlaceholderPlayer : public PlayerServices {
public:
    // Height in twips given to the player child at load and copied into the shared
    // PlayerFormHeight.
    static constexpr double DesignHeight = 1800;
    WidgetWindow window;

    void frmPlay_Load() override;
    void InterrompiTutto() override {}
    void MPEGClose() override {}
    void MidiReset(int) override {}
    void CloseMidiOutput() override {}
    void PlaySong(const SongRequest &request) override;
    void setLblErrore(const QString &) override {}
    void StopSong() override {}
    void InitResetSysex() override {}
    void cmdPlay_Click() override {}
    void cmdPause_Click() override {}
    void cmdStop_Click() override {}
    void cmdForward_Click() override {}
    void cmdRewind_Click() override {}
    // Every button reads as disabled and every check box as 0, whatever setValue was given.
    bool isEnabled(Button) const override { return false; }
    int value(CheckBox) const override { return 0; }
    void setValue(CheckBox, int) override {}
    void GoToMarker(int) override {}
    long LoadSelectedSongFile() override { return 0; }
    long MPEGGetPosition() override { return 0; }
    void Form_OLEDragDrop(const QMimeData *, int, int, int, double, double) override {}
    void ShowMidiInfo() override {}
    QString ShowMP3Info(const QString &) override { return QString(); }
    qint32 mMidiOutPosition() override { return 0; }
    qint32 FindMsgAtTime(qint32, qint32) override { return 0; }
    MsgRecord MsgTableRecord(qint32) override { return {}; }
    void AddMarker(const QString &, qint16, qint16, qint32, qint16, qint16 &) override {}
    // A zero-filled block of 988 bytes, the same for any song.
    QByteArray MidiFileHeader() const override { return QByteArray(988, '\0'); }
    QString MidiOutput1ProductName() const override { return QString(); }
    double picMarkerHeight() const override { return 0; }
};

class PlaceholderLyrics : public LyricsServices {
public:
    // Height in twips of the lyrics child; unlike the player's, it is not copied into shared
    // state.
    static constexpr double DesignHeight = 3000;
    WidgetWindow window;

    // Besides registering frmLyric, makes closing the child call frmLyric_Unload, which this class
    // leaves to the base; the window closes unless that sets cancel.
    void frmLyric_Load() override;
    void cmdMinMax_Click() override {}
    void showEnlargeState() override {}
    void ShowSongScreen() override {}
    void cmdCharP_Click() override {}
    void cmdCharM_Click() override {}
    bool cmdCharPEnabled() const override { return false; }
    bool cmdCharMEnabled() const override { return false; }
    // Returns the neighbours' frmLyric, which is null when frmLyric_Load found no frame or MDI
    // area.
    ChildWindow *KaraokeForm() override;
    void cmdVideo2_Click() override {}
    void LayoutLyricPictures() override {}
    void Unload_frmVideo2() override {}
    void Unload_frmMidiInfo() override {}
};

class PlaceholderDbTools : public DbToolsServices {
public:
    void frmAutName_Show() override {}
    void frmUtilities_Show() override {}
    void frmMidiUtil_Show() override {}
    void frmSelect_Show() override {}
    void frmImport_Show() override {}
    void frmQueryes_Show() override {}
    void frmReport_Show() override {}
};

class PlaceholderOptions : public OptionsServices {
public:
    void SaveOptions() override {}
    void frmOptions_Show() override {}
    void frmAbout_Show() override {}
    void cmdRegister_Click() override {}
};
