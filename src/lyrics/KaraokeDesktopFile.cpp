/*
 * Reads, writes and lists karaoke desktop files. read takes each key of the OPTIONS section and
 * falls back to the look's default values. write builds the whole file in memory from keyValues,
 * after isStorable has refused any value with a line break, and saves it in one step through
 * saveWhole. list and pathOf find the desktops of a folder by their ".KDT" ending, matched in any
 * case.
 */
#include "lyrics/KaraokeDesktopFile.h"

#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/SaveFileWrite.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>

namespace {
const QString Section = QStringLiteral("OPTIONS");

QString flag(bool on)
{
    // Flags are written as -1 for true and 0 for false. read treats any non-zero number as true.
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}
} // namespace

KaraokeDesktopLook KaraokeDesktopFile::read(const QString &path)
{
    const IniFile file(path);
    const KaraokeDesktopLook defaults;
    KaraokeDesktopLook look;
    look.BackColor = file.readLong(Section, "KaraokeBackColor", int(defaults.BackColor));
    look.ForeColor = file.readLong(Section, "KaraokeForeColor", int(defaults.ForeColor));
    look.PlayColor = file.readLong(Section, "KaraokePlayColor", int(defaults.PlayColor));
    // The centring keys default to -1, meaning true, and Stretched defaults to 0, meaning false,
    // matching the look's own defaults.
    look.CenteredH = file.readInt(Section, "KaraokeCenteredH", -1) != 0;
    look.CenteredV = file.readInt(Section, "KaraokeCenteredV", -1) != 0;
    look.Stretched = file.readInt(Section, "KaraokeStretched", 0) != 0;
    // The font name and picture path are read up to FontChars and PictureChars characters.
    look.FontName = file.readString(Section, "KaraokeFont", defaults.FontName, FontChars);
    look.BackPicture = file.readString(Section, "KaraokeBackPicture", QString(), PictureChars);
    return look;
}

QList<std::pair<QString, QString>> KaraokeDesktopFile::keyValues(const KaraokeDesktopLook &look,
                                                                 const QString &name)
{
    return {{"KaraokeFont", look.FontName},
            {"KaraokeForecolor", QString::number(look.ForeColor)},
            {"KaraokeBackcolor", QString::number(look.BackColor)},
            {"KaraokeBackPicture", look.BackPicture},
            {"KaraokePlaycolor", QString::number(look.PlayColor)},
            {"KaraokeCenteredH", flag(look.CenteredH)},
            {"KaraokeCenteredV", flag(look.CenteredV)},
            {"KaraokeStretched", flag(look.Stretched)},
            {"KaraokeDesktop", name}};
}

bool KaraokeDesktopFile::isStorable(const KaraokeDesktopLook &look, const QString &name)
{
    const auto values = keyValues(look, name);
    return std::all_of(values.begin(), values.end(),
                       [](const auto &kv) { return IniFile::fitsOnOneLine(kv.second); });
}

bool KaraokeDesktopFile::write(const QString &path, const KaraokeDesktopLook &look,
                               const QString &name)
{
    if (!isStorable(look, name))
        return false;
    // The file is UTF-8 with CRLF line ends, the section first and the keys in keyValues order.
    QByteArray bytes = "[" + Section.toUtf8() + "]\r\n";
    for (const auto &[key, value] : keyValues(look, name))
        bytes += key.toUtf8() + "=" + value.toUtf8() + "\r\n";
    QSaveFile file(path);
    QString reason;
    // The reason for a failed save is dropped: callers only learn true or false.
    return saveWhole(file, bytes, reason);
}

QStringList KaraokeDesktopFile::list(const QString &folder)
{
    QStringList names;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        // completeBaseName drops only the last suffix, so "Party.kdt" is listed as "Party" and
        // "My.Set.KDT" as "My.Set".
        if (file.fileName().endsWith(QLatin1String(".KDT"), Qt::CaseInsensitive))
            names << file.completeBaseName();
    }
    return names;
}

QString KaraokeDesktopFile::pathOf(const QString &folder, const QString &name)
{
    return AppFolder::findFile(folder, name + QStringLiteral(".KDT"));
}
