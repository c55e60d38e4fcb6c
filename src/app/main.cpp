#include "app/Program.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    // Qt 6.4's FFmpeg media backend is broken on Debian 12; GStreamer is the one we ship with.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    Program program;
    return program.exec(app.arguments().mid(1), QDir::currentPath());
}
