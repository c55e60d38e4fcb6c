// make_demo_songs <folder>: writes the demo karaoke songs into <folder>, replacing the KAR
// files already there. Run by the build; the first start copies them to the program folder.

#include "Arranger.h"
#include "DemoSong.h"
#include "Notation.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: make_demo_songs <folder>\n");
        return 2;
    }
    QDir folder(arguments[1]);
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "make_demo_songs: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    // A song renamed or dropped must not linger in the build's data folder.
    for (const QString &old : folder.entryList({"*.kar"}, QDir::Files))
        folder.remove(old);

    for (const DemoSong &song : demoSongs()) {
        QByteArray bytes;
        try {
            bytes = Arranger::karFile(song);
        } catch (const Notation::NotationError &e) {
            std::fprintf(stderr, "make_demo_songs: %s: %s\n", qPrintable(song.fileName), e.what());
            return 1;
        }
        QSaveFile file(folder.filePath(song.fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            std::fprintf(stderr, "make_demo_songs: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
