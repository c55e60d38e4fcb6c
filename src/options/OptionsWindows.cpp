#include "options/OptionsWindows.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/arrange/ArrangeWindows.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SharedState.h"
#include "lyrics/LyricsWindowServices.h"
#include "options/LyricWindowLink.h"
#include "options/OptionsDialogs.h"
#include "options/OptionsSaver.h"
#include "options/frmAbout.h"
#include "options/frmOptions.h"
#include "platform/AppFolder.h"
#include "playback/timers/QtTimerHost.h"
#include "recording/AudioFormatRec.h"

#include <QApplication>
#include <QCoreApplication>

#include <chrono>

namespace {
// The recording format as the capture page names it: tag and name, each trimmed.
QString audioFormatText()
{
    AudioFormatRec format;
    LoadAudioFormat(format);
    return format.AudioFormatTag.trimmed() + "; " + format.AudioFormatName.trimmed();
}
} // namespace

OptionsWindows::OptionsWindows() : m_timers(std::make_unique<QtTimerHost>()) {}

OptionsWindows::~OptionsWindows() = default;

void OptionsWindows::frmOptions_Show()
{
    QtOptionsDialogs dialogs(QApplication::activeWindow());
    auto *dialog =
        new frmOptions(frmOptions::Services{Settings::instance(),
                                            *m_timers,
                                            dialogs,
                                            audioFormatText(),
                                            {},
                                            [this](frmOptions &options) { return save(options); }});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_open = dialog;
    dialog->exec();
    m_open = nullptr;
}

void OptionsWindows::SaveOptions()
{
    if (m_open)
        m_open->cmdApply_Click();
}

bool OptionsWindows::save(frmOptions &dialog)
{
    Neighbours &n = neighbours();
    OptionsSaver::Services services{Settings::instance(), IniFile(AppFolder::settingsFile()),
                                    sharedState().player};
    services.engine = m_engine;
    services.player = n.player;
    services.mixer = n.mixer;
    services.frame = n.frame;
    std::unique_ptr<FrmLyricLink> lyricLink;
    if (auto *lyrics = dynamic_cast<LyricsWindowServices *>(n.lyrics); lyrics && lyrics->window()) {
        lyricLink = std::make_unique<FrmLyricLink>(*lyrics->window());
        services.lyricWindow = lyricLink.get();
    }
    services.optionShown = [](long markers) { return IsOptionShown(markers); };
    if (n.recorder) {
        services.captureBackground = n.recorder->CaptureBackground();
        services.savedBackPicture = n.recorder->SavedBackPicture();
    }
    OptionsValues values = dialog.currentValues();
    OptionsSaver saver(std::move(services));
    const bool written = saver.SaveOptions(values);
    if (n.recorder && !saver.newSavedBackPicture().isEmpty())
        n.recorder->setSavedBackPicture(saver.newSavedBackPicture());
    dialog.working.MarkersShownAtLoad = values.working.MarkersShownAtLoad;
    return written;
}

void OptionsWindows::frmAbout_Show()
{
    frmAbout::Services services{
        [] {
            using namespace std::chrono;
            return qint64(
                duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        },
        [] { QCoreApplication::processEvents(); }, DesktopToolRunner::system(),
        coreState().ProductsPage};
    frmAbout box(services);
    box.exec();
}
