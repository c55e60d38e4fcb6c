#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The look a karaoke desktop file holds, with the values a missing key or file gives.
struct KaraokeDesktopLook {
    QString FontName = QStringLiteral("Arial");
    long BackColor = 0xFFFFFF; // colours are &H00BBGGRR values: white
    long ForeColor = 0;        // black
    long PlayColor = 0x0000FF; // light red
    bool CenteredH = true;
    bool CenteredV = true;
    bool Stretched = false;
    QString BackPicture; // full path, empty for none

    bool operator==(const KaraokeDesktopLook &) const = default;
};

// A karaoke desktop file (*.KDT): one [OPTIONS] section with the look's nine keys. The
// program lists and loads the desktops of its Service folder.
class KaraokeDesktopFile {
public:
    static constexpr int FontChars = 127;
    static constexpr int PictureChars = 4096; // a cut path would name another file

    // The look of the file at `path`; every missing key (or a missing file) takes its default.
    static KaraokeDesktopLook read(const QString &path);
    // Writes the file afresh: [OPTIONS] and the nine keys in order, "KaraokeDesktop" = `name`
    // last. The old file is replaced only by a complete new one: false leaves it whole.
    // A look that isStorable() refuses is not written at all.
    static bool write(const QString &path, const KaraokeDesktopLook &look, const QString &name);
    // False when a value holds a line break: written as it is, it would add lines and
    // sections of its own to the file.
    static bool isStorable(const KaraokeDesktopLook &look, const QString &name);

    // The nine keys and their values as written, in order ("KaraokeFont", ...,
    // "KaraokeDesktop" = `name`); the settings file takes the same keys.
    static QList<std::pair<QString, QString>> keyValues(const KaraokeDesktopLook &look,
                                                        const QString &name);

    // The desktops of `folder`: its regular files ending in ".KDT" (in any case), sorted by
    // name without case, each named by what comes before its last ".".
    static QStringList list(const QString &folder);
    // Where desktop `name` of `folder` lives: folder/name.KDT, the file found in any case.
    static QString pathOf(const QString &folder, const QString &name);
};
