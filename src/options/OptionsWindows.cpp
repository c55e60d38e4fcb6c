#include "options/OptionsWindows.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "options/OptionsDialogs.h"
#include "options/frmAbout.h"
#include "options/frmOptions.h"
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
    auto *dialog = new frmOptions(
        frmOptions::Services{Settings::instance(), *m_timers, dialogs, audioFormatText(), {}, {}});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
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
