// make_demo_songs <song folder> [<template> <database>]: writes the demo karaoke songs into
// <song folder>, replacing the KAR files already there, and with a template the demo song
// database. Run by the build; the first start copies both into the program folder.

#include "Arranger.h"
#include "DemoDatabase.h"
#include "DemoSong.h"
#include "Notation.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace {

bool writeSongs(QDir folder)
{
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "make_demo_songs: cannot create %s\n", qPrintable(folder.path()));
        return false;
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
            return false;
        }
        QSaveFile file(folder.filePath(song.fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            std::fprintf(stderr, "make_demo_songs: cannot write %s\n", qPrintable(file.fileName()));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2 && arguments.size() != 4) {
        std::fprintf(stderr, "usage: make_demo_songs <song folder> [<template> <database>]\n");
        return 2;
    }
    if (!writeSongs(QDir(arguments[1])))
        return 1;
    if (arguments.size() == 4) {
        QDir().mkpath(QFileInfo(arguments[3]).absolutePath());
        const QString error = DemoDatabase::write(arguments[2], arguments[3], demoSongs());
        if (!error.isEmpty()) {
            std::fprintf(stderr, "make_demo_songs: %s: %s\n", qPrintable(arguments[3]),
                         qPrintable(error));
            return 1;
        }
    }
    return 0;
}
