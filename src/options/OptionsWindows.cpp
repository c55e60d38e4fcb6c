#include "options/OptionsWindows.h"

#include "core/CoreState.h"
#include "options/frmAbout.h"

#include <QCoreApplication>

#include <chrono>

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
