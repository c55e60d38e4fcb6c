#include "core/AppTitle.h"
#include "core/MidiHeaderReader.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "playback/MidiFileHeaderReader.h"

#include "ZelvioVersion.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    // Qt 6.4's FFmpeg media backend is broken on Debian 12; GStreamer is the one we ship with.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);

    StartUp(Settings::instance()).run();
    setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });

    QMainWindow frmMain;
    frmMain.setWindowTitle(QStringLiteral("%1 %2").arg(AppTitle, ZELVIO_VERSION));
    frmMain.resize(1024, 720);
    frmMain.show();
    return app.exec();
}
