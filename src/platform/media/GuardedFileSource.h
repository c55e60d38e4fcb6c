#pragma once

#include <QString>
#include <QUrl>

#include <chrono>

// The media framework's source for local files, read through GuardedFile: its open and its
// reads never hold the thread that waits on them longer than the song reader's time limit, and
// a flush (a seek, a stop, the next song) ends a wait at once, so a file whose server stops
// answering never holds the window. A read given up is a read error of the media.
class GuardedFileSource {
public:
    // Makes the source known to the framework, once it has started; once or more.
    static void registerWithFramework();
    // The address at which the framework reads the local file `path` through the source.
    static QUrl urlOf(const QString &path);
    // True while a read of a source has waited longer than `ms` for its file (its server holds
    // it up): what stands is the media's reading, not its sound output.
    static bool aReadWaitsLongerThan(std::chrono::milliseconds ms);
};
