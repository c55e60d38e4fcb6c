// screengrab SECONDS OUT.png [SECONDS OUT.png ...]
//
// Saves the whole screen of the display Qt connects to (the X display of $DISPLAY with
// QT_QPA_PLATFORM=xcb) as PNG files, each at its time in seconds after this program starts.
// Shots are taken in the order given; a shot whose time has passed is taken at once. Each
// file is written whole or not at all. Exit code 0 when every shot was saved, 1 on a bad
// argument, 2 when the screen cannot be read or a file cannot be written.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

struct Shot {
    qint64 dueMs = 0;
    QString path;
};

bool parseShots(const QStringList &arguments, QList<Shot> &shots)
{
    if (arguments.isEmpty() || arguments.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        bool ok = false;
        const double seconds = arguments[i].toDouble(&ok);
        if (!ok || seconds < 0 || seconds > 24 * 3600 || arguments[i + 1].isEmpty())
            return false;
        shots << Shot{qint64(seconds * 1000), arguments[i + 1]};
    }
    return true;
}

bool savePng(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    QGuiApplication app(argc, argv);

    QList<Shot> shots;
    if (!parseShots(app.arguments().mid(1), shots)) {
        std::fprintf(stderr, "usage: screengrab SECONDS OUT.png [SECONDS OUT.png ...]\n");
        return 1;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "screengrab: no screen\n");
        return 2;
    }
    for (const Shot &shot : shots) {
        const qint64 wait = shot.dueMs - clock.elapsed();
        if (wait > 0)
            QThread::msleep(quint64(wait));
        const QImage image = screen->grabWindow(0).toImage();
        if (image.isNull()) {
            std::fprintf(stderr, "screengrab: the screen could not be read\n");
            return 2;
        }
        if (!savePng(image, shot.path)) {
            std::fprintf(stderr, "screengrab: cannot write %s\n", qPrintable(shot.path));
            return 2;
        }
    }
    return 0;
}
