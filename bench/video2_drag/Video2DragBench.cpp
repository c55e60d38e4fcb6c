// How long one drag step of the second lyrics window takes: 500 mouse moves on its lyrics,
// each moving the window and writing its place into the settings file of a temporary folder,
// against the same moves with the place not written. Prints the median and p99 step time;
// the goal is a median under 16 ms (one frame at 60 Hz) and a p99 under 50 ms.

#include "core/Settings.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/window/PictureView.h"
#include "lyrics/window/Video2Loader.h"
#include "lyrics/window/frmLyric.h"
#include "lyrics/window/frmVideo2.h"
#include "support/OffscreenPlatform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void send(QWidget *view, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

// Step times in ms of 500 drag steps, each a move past the dead band.
std::vector<double> dragSteps(frmVideo2 &window)
{
    QWidget *lyr = window.lyrView();
    send(lyr, QEvent::MouseButtonPress, {10, 10});
    std::vector<double> steps;
    QElapsedTimer timer;
    for (int i = 0; i < 500; ++i) {
        const int x = (i % 2) ? 10 : 20; // 150 twips each way: past the dead band
        timer.start();
        send(lyr, QEvent::MouseMove, {x, 10});
        steps.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    send(lyr, QEvent::MouseButtonRelease, {10, 10});
    std::sort(steps.begin(), steps.end());
    return steps;
}

void report(const char *name, const std::vector<double> &steps)
{
    std::printf("%-28s median %.3f ms  p99 %.3f ms\n", name, steps[steps.size() / 2],
                steps[steps.size() * 99 / 100]);
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessSet();
    QTemporaryDir home;
    qputenv("ZELVIO_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    Settings settings;
    settings.display.KaraokeFont = "DejaVu Sans";
    settings.display.KaraokeFontSize = 24;
    settings.display.KaraokeRows = 2;
    LyricRenderer renderer(settings.display);
    frmLyric main(settings.display, renderer);
    Video2Loader loader(settings.display, renderer, main);
    main.frmVideo2 = &loader;
    loader.Show();
    frmVideo2 *window = loader.window();
    if (!window)
        qFatal("the second window did not open");
    report("drag step with the write", dragSteps(*window));
    // The peer: the same steps while the settings folder is a file, so nothing is written.
    QDir(home.path()).removeRecursively();
    QFile blocker(home.path());
    if (!blocker.open(QIODevice::WriteOnly))
        qFatal("cannot block the settings folder");
    blocker.close();
    report("drag step without the write", dragSteps(*window));
    QFile::remove(home.path());
    return 0;
}
