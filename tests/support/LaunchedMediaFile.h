#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Media files for the tests, made by the media framework's command-line tool.
namespace LaunchedMediaFile {

// Three seconds of a 440 Hz sine at half level, 44.1 kHz stereo, to end in an encoder.
inline const QString ThreeSecondTone =
    QStringLiteral("audiotestsrc wave=sine freq=440 volume=0.5 samplesperbuffer=4410 "
                   "num-buffers=30 ! audio/x-raw,rate=44100,channels=2 ! audioconvert");

// `seconds` of the tone, as `encoder` writes it.
inline QString tone(int seconds, const QString &encoder)
{
    return QStringLiteral("audiotestsrc wave=sine freq=440 volume=0.5 samplesperbuffer=4410 "
                          "num-buffers=%1 ! audio/x-raw,rate=44100,channels=2 ! audioconvert ! ")
               .arg(seconds * 10) +
           encoder;
}

// A ten-second film of 160x120 MJPEG at 25 frames a second, with the tone as its sound: long
// enough that a player still reads it seconds after it started.
inline const QString TenSecondFilm =
    ThreeSecondTone + QStringLiteral(" ! mux. videotestsrc num-buffers=250 ! "
                                     "video/x-raw,width=160,height=120,framerate=25/1 ! "
                                     "jpegenc ! avimux name=mux");

// Writes what gst-launch-1.0 `pipeline` makes to `path`; false when the tool or an element is
// missing.
inline bool make(const QString &pipeline, const QString &path)
{
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"),
              QStringList{"-q"} + QProcess::splitCommand(pipeline) +
                  QStringList{"!", "filesink", "location=" + path});
    return gst.waitForFinished(60000) && gst.exitStatus() == QProcess::NormalExit &&
           gst.exitCode() == 0;
}

// The bytes of what `pipeline` makes; empty when it cannot be made.
inline QByteArray bytes(const QString &pipeline, const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (!make(pipeline, path))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace LaunchedMediaFile
