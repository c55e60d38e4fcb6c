/*
 * Gives the player, lyrics, database tools, recorder and options minimal implementations: most
 * methods do nothing or return zero or empty, while the player and lyric windows still load as
 * empty, permanent child windows of the frame. Placeholders owns one of each in its Parts, and
 * install points a registry's slots at them. The library, mixer, channels, chords, song book and
 * frame slots are left as they are. The registry owns nothing, so the Placeholders object must
 * outlive every use of those slots.
 */
#include "core/neighbours/Placeholders.h"

#include "core/neighbours/DbToolsServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/PermanentSubWindow.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/WidgetWindow.h"
#include "core/shortcuts/ShortcutKeyFilter.h"
#include "platform/ui/Beeper.h"

#include <QPointer>

#include <array>
#include <functional>

namespace {

// Creates an empty child of the frame with a caption and a design height (twips), whose keys
// go to the shortcut dispatcher, and registers it; the caller hides it as start-up does.
WidgetWindow *loadChild(WidgetWindow &window, const QString &caption, double designHeight,
                        QWidget *contents = nullptr)
{
    // Returns null and creates nothing when no frame or no client area is registered; callers
    // store that null as the window's registry entry.
    MainFrame *frame = neighbours().frame;
    if (!frame || !frame->mdiArea())
        return nullptr;
    // The sub-window takes the given contents or a fresh empty widget; the width is fixed at 6000
    // twips and the height is the caller's design height.
    auto *sub = PermanentSubWindow::add(frame->mdiArea(), contents ? contents : new QWidget,
                                        caption, 6000, designHeight);
    // Installed on the sub-window so that keys pressed in it reach the shortcut dispatcher.
    ShortcutKeyFilter::install(sub);
    window.setWidget(sub);
    return &window;
}

class PlaceholderPlayer : public PlayerServices {
public:
    static constexpr double DesignHeight = 1800;
    WidgetWindow window;

    void frmPlay_Load() override
    {
        neighbours().windows.frmPlay = loadChild(window, QStringLiteral("Player"), DesignHeight);
        // Publishes the design height in shared state whether or not the window could be created.
        sharedState().player.PlayerFormHeight = long(DesignHeight);
    }
    void InterrompiTutto() override {}
    void MPEGClose() override {}
    void MidiReset(int) override {}
    void CloseMidiOutput() override {}
    void PlaySong() override
    {
        // Shows the current song's file in panel 2, the song status panel, when a frame exists.
        if (MainFrame *frame = neighbours().frame)
            frame->setPanelText(2, sharedState().player.CurrentSongFile);
    }
    void setLblErrore(const QString &) override {}
    void StopSong() override {}
    void InitResetSysex() override {}
    void MidiEngineCallback(long) override {}
    void cmdPlay_Click() override {}
    void cmdPause_Click() override {}
    void cmdStop_Click() override {}
    void cmdForward_Click() override {}
    void cmdRewind_Click() override {}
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
    QByteArray MidiFileHeader() const override { return QByteArray(988, '\0'); }
    QString MidiOutput1ProductName() const override { return QString(); }
    double picMarkerHeight() const override { return 0; }
};

class PlaceholderLyrics : public LyricsServices {
public:
    static constexpr double DesignHeight = 3000;
    WidgetWindow window;
    QString toolTip;

    void frmLyric_Load() override
    {
        neighbours().windows.frmLyric = loadChild(window, QStringLiteral("Lyrics"), DesignHeight);
        // The check skips the close hook when the window holds no widget.
        if (auto *sub = static_cast<PermanentSubWindow *>(window.widget())) {
            // Closing asks the unload handler. The base handler cancels unless the program is
            // closing, and the lambda reports the opposite of cancel.
            sub->mayClose = [this] {
                bool cancel = false;
                frmLyric_Unload(cancel);
                return !cancel;
            };
        }
    }
    void cmdMinMax_Click() override {}
    void setCmdMinMaxToolTip(const QString &text) override { toolTip = text; }
    QString cmdMinMaxToolTip() const override { return toolTip; }
    void ShowSongScreen() override {}
    void cmdCharP_Click() override {}
    void cmdCharM_Click() override {}
    bool cmdCharPEnabled() const override { return false; }
    bool cmdCharMEnabled() const override { return false; }
    // Null until frmLyric_Load has registered the lyric window.
    ChildWindow *KaraokeForm() override { return neighbours().windows.frmLyric; }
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

class PlaceholderRecorder : public RecorderServices {
public:
    void chkPreview_Click() override {}
};

class PlaceholderOptions : public OptionsServices {
public:
    void SaveOptions() override {}
    void frmOptions_Show() override {}
    void frmAbout_Show() override {}
    void cmdRegister_Click() override {}
};

} // namespace

// Holds the five implementations in one heap allocation, so their addresses stay fixed for the
// registry even if Placeholders itself moves.
struct Placeholders::Parts {
    PlaceholderPlayer player;
    PlaceholderLyrics lyrics;
    PlaceholderDbTools dbtools;
    PlaceholderRecorder recorder;
    PlaceholderOptions options;
};

Placeholders::Placeholders() : d(std::make_unique<Parts>()) {}

Placeholders::~Placeholders() = default;

// Overwrites only these five slots; calling it again points them at the same objects.
void Placeholders::install(Neighbours &registry)
{
    registry.player = &d->player;
    registry.lyrics = &d->lyrics;
    registry.dbtools = &d->dbtools;
    registry.recorder = &d->recorder;
    registry.options = &d->options;
}
