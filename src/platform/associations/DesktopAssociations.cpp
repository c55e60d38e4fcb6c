/*
 * Keeps the desktop's side of the associations in the user's XDG folders. A table of extension
 * forms gives the MIME types that feed the desktop entry's MimeType line and the type lookups.
 * Defaults are read from the mimeapps.list files before xdg-mime is asked, and they are written by
 * editing the user's mimeapps.list directly through IniFile. The MIME package is installed through
 * xdg-mime, and only when the installed copy differs. Each failure records its file path or
 * command once in m_failures, and a missing xdg-mime also sets m_xdgMimeMissing.
 */
#include "platform/associations/DesktopAssociations.h"

#include "platform/IniFile.h"
#include "platform/SaveFileWrite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct FormType {
    const char *form;
    const char *type;
};

// The extension forms of the file-type table and the type the desktop knows them by. Forms
// that share a type share the desktop's one default for it.
constexpr FormType FormTypes[] = {
    {"MID", "audio/midi"},      {"MIDI", "audio/midi"},
    {"RMI", "audio/midi"},      {"RMID", "audio/midi"},
    {"KAR", "audio/x-karaoke"}, {"MP3", "audio/mpeg"},
    {"WAV", "audio/x-wav"},     {"WAVE", "audio/x-wav"},
    {"WMA", "audio/x-ms-wma"},  {"AU", "audio/basic"},
    {"SND", "audio/basic"},     {"WMV", "video/x-ms-wmv"},
    {"MPG", "video/mpeg"},      {"MPE", "video/mpeg"},
    {"MPEG", "video/mpeg"},     {"ASF", "application/vnd.ms-asf"},
    {"AVI", "video/x-msvideo"}, {"CDA", "application/x-cda"},
};

// Section of mimeapps.list that holds each type's default entries.
const QString DefaultsSection = QStringLiteral("Default Applications");

// File name of the package under the user's mime/packages folder, the file that installMimePackage
// compares with MimePackage.
constexpr const char *PackageName = "zelvio-types.xml";

// The exact bytes that installMimePackage writes and compares, so any change to this text makes
// the next call install the package again.
const char *const MimePackage = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="audio/x-karaoke">
    <comment>Karaoke MIDI song</comment>
    <sub-class-of type="audio/midi"/>
    <glob pattern="*.kar" weight="60"/>
  </mime-type>
  <mime-type type="application/x-cda">
    <comment>CD audio track</comment>
    <glob pattern="*.cda"/>
  </mime-type>
  <mime-type type="audio/midi">
    <glob pattern="*.rmi"/>
    <glob pattern="*.rmid"/>
  </mime-type>
  <mime-type type="audio/x-wav">
    <glob pattern="*.wave"/>
  </mime-type>
</mime-info>
)";

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Quoting rules of a desktop entry's Exec key, then its string escapes.
QString execArgument(const QString &path)
{
    // If the path holds any of these characters, the whole argument is quoted.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg = path;
    // Inside the quotes, the characters " ` $ and backslash get a backslash: "/a$b" becomes
    // "/a\$b" in quotes.
    if (std::any_of(arg.begin(), arg.end(), [](QChar c) { return reserved.contains(c); })) {
        QString quoted;
        for (QChar c : arg) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        arg = '"' + quoted + '"';
    }
    // A percent sign is doubled whether or not the path was quoted, so it is not read as a field
    // code.
    arg.replace('%', QStringLiteral("%%"));
    // Backslashes are then doubled again as string escapes: the quoted "/a\$b" is written as
    // "/a\\$b".
    arg.replace('\\', QStringLiteral("\\\\"));
    // Control characters become string escapes; a newline or tab has already caused quoting above.
    arg.replace('\n', QStringLiteral("\\n"));
    arg.replace('\t', QStringLiteral("\\t"));
    arg.replace('\r', QStringLiteral("\\r"));
    return arg;
}

// The config folders, then the data folders' applications/, as the desktop reads them.
QStringList mimeAppsLists()
{
    QStringList files;
    // The user's writable folder comes first in each list, so the user's own mimeapps.list is read
    // before the system ones.
    for (const QString &dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << dir + QStringLiteral("/mimeapps.list");
    for (const QString &dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        files << dir + QStringLiteral("/applications/mimeapps.list");
    return files;
}

} // namespace

QString DesktopAssociations::mimeTypeOf(const QString &extensionForm)
{
    // Case-insensitive linear search, where the first matching form wins.
    for (const FormType &f : FormTypes) {
        if (extensionForm.compare(QLatin1String(f.form), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f.type);
    }
    return QString();
}

QStringList DesktopAssociations::mimeTypes()
{
    // Keeps the order of first appearance: the 18 forms give 11 types, with "audio/midi" first.
    QStringList types;
    for (const FormType &f : FormTypes) {
        if (!types.contains(QLatin1String(f.type)))
            types << QString::fromLatin1(f.type);
    }
    return types;
}

QString DesktopAssociations::desktopEntryPath()
{
    return dataHome() + QStringLiteral("/applications/") + QLatin1String(DesktopId);
}

QString DesktopAssociations::mimeAppsPath()
{
    return configHome() + QStringLiteral("/mimeapps.list");
}

QString DesktopAssociations::execValue(const QString &programPath)
{
    // %F is the desktop's field code for the list of files to open, e.g. "/opt/x/player %F".
    return execArgument(programPath) + QStringLiteral(" %F");
}

void DesktopAssociations::noteFailure(const QString &what)
{
    if (!m_failures.contains(what))
        m_failures << what;
}

bool DesktopAssociations::writeDesktopEntry(const QString &programPath)
{
    const QString path = desktopEntryPath();
    // The applications folder may not exist yet in a new home.
    QDir().mkpath(QFileInfo(path).path());
    // The joined types get a closing ";", as desktop entry lists end.
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Zelvio\n"
                                  "GenericName=Karaoke Player\n"
                                  "Comment=Plays MIDI karaoke songs and media files\n"
                                  "Exec=%1\n"
                                  "Terminal=false\n"
                                  "Categories=AudioVideo;Audio;Player;\n"
                                  "MimeType=%2;\n")
                       .arg(execValue(programPath), mimeTypes().join(';'));
    QSaveFile file(path);
    QString reason;
    // saveWhole leaves any older entry in place on failure; the reason is dropped and only the
    // path is recorded.
    if (!saveWhole(file, text.toUtf8(), reason)) {
        noteFailure(path);
        return false;
    }
    return true;
}

bool DesktopAssociations::installMimePackage()
{
    QFile installed(dataHome() + QStringLiteral("/mime/packages/") + QLatin1String(PackageName));
    // A missing installed copy fails to open and falls through to installing; an equal copy skips
    // xdg-mime.
    if (installed.open(QIODevice::ReadOnly) && installed.readAll() == MimePackage)
        return true;
    // The temporary folder and the package live until this function returns, so xdg-mime reads the
    // file before the folder is removed.
    QTemporaryDir folder;
    QFile package(folder.filePath(QLatin1String(PackageName)));
    if (!folder.isValid() || !package.open(QIODevice::WriteOnly) ||
        package.write(MimePackage) < 0) {
        // The failure is recorded under the temporary package's name.
        noteFailure(package.fileName());
        return false;
    }
    package.close();
    return runXdgMime({QStringLiteral("install"), QStringLiteral("--mode"), QStringLiteral("user"),
                       package.fileName()});
}

bool DesktopAssociations::xdgMimeAvailable()
{
    // Looks up xdg-mime on the executable search path.
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty();
}

bool DesktopAssociations::runXdgMime(const QStringList &arguments, QString *output)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // A missing program sets m_xdgMimeMissing and records "xdg-mime" once, however many calls
    // fail.
    if (program.isEmpty()) {
        m_xdgMimeMissing = true;
        noteFailure(QStringLiteral("xdg-mime"));
        return false;
    }
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 seconds; a timeout, a crash or a non-zero exit all fail and are recorded as
    // "xdg-mime" plus the subcommand, e.g. "xdg-mime query".
    const bool ok = process.waitForFinished(30000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok) {
        noteFailure(QStringLiteral("xdg-mime ") + arguments.first());
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return true;
}

QString DesktopAssociations::queryDefault(const QString &type)
{
    // A mimeapps.list that names an installed entry answers as xdg-mime would, without a
    // command: only types no list settles ask xdg-mime (its slower, desktop-specific way).
    QString named; // the first default a mimeapps.list names, existing or not
    // Example: if the user list says "a.desktop;b.desktop" with a.desktop missing and b.desktop
    // installed, the answer is b.desktop; if neither is installed, `named` keeps a.desktop and
    // xdg-mime is asked.
    for (const QString &file : mimeAppsLists()) {
        const QStringList ids = IniFile(file)
                                    .readString(DefaultsSection, type, QString())
                                    .split(';', Qt::SkipEmptyParts);
        for (const QString &id : ids) {
            if (named.isEmpty())
                named = id.trimmed();
            if (!QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id.trimmed())
                     .isEmpty())
                return id.trimmed();
        }
        // The first list that names the type settles `named`, so lower lists are not read.
        if (!named.isEmpty())
            break;
    }
    QString answer;
    // If xdg-mime fails, the result is "", even when a list named an entry.
    if (!runXdgMime({QStringLiteral("query"), QStringLiteral("default"), type}, &answer))
        return QString();
    // Without a default, xdg-mime answers with any entry that lists the type, ours included:
    // ours counts only where it was made the default.
    if (answer.isEmpty() || answer == QLatin1String(DesktopId))
        return named;
    return answer;
}

bool DesktopAssociations::setDefault(const QString &desktopId, const QString &type)
{
    // One write of the user's list, the file xdg-mime would edit, in place of a command. A new
    // list gets Unix line ends: desktop tools do not read a carriage return as one.
    QDir().mkpath(configHome());
    if (!QFile::exists(mimeAppsPath())) {
        QSaveFile created(mimeAppsPath());
        QString reason;
        if (!saveWhole(created, "[Default Applications]\n", reason)) {
            noteFailure(mimeAppsPath());
            return false;
        }
    }
    // The line is read back to check the write: its text before the first ";" must be desktopId,
    // so "a.desktop;b.desktop;" passes for a.desktop only.
    IniFile list(mimeAppsPath());
    if (!list.writeString(DefaultsSection, type, desktopId) ||
        list.readString(DefaultsSection, type, QString()).section(';', 0, 0) != desktopId) {
        noteFailure(mimeAppsPath());
        return false;
    }
    return true;
}

QString DesktopAssociations::userDefaultList(const QString &type) const
{
    // Reads only the user's list, never the system ones.
    return IniFile(mimeAppsPath()).readString(DefaultsSection, type, QString());
}

bool DesktopAssociations::restoreUserDefault(const QString &type, const QString &userList)
{
    // An empty line means the user had no default, so only ours is removed and other lists'
    // defaults are not copied in.
    if (userList.isEmpty())
        return removeOwnDefault(type);
    IniFile list(mimeAppsPath());
    // The file is left untouched when it already holds the same line.
    if (list.readString(DefaultsSection, type, QString()) == userList)
        return true;
    if (!list.writeString(DefaultsSection, type, userList)) {
        noteFailure(mimeAppsPath());
        return false;
    }
    return true;
}

bool DesktopAssociations::removeOwnDefault(const QString &type)
{
    IniFile list(mimeAppsPath());
    // Only a line whose first entry is ours is deleted; any other line, or no line at all, counts
    // as done.
    if (list.readString(DefaultsSection, type, QString()).section(';', 0, 0) !=
        QLatin1String(DesktopId))
        return true;
    if (!list.deleteKey(DefaultsSection, type)) {
        noteFailure(mimeAppsPath());
        return false;
    }
    return true;
}

QString DesktopAssociations::desktopEntryName(const QString &desktopId)
{
    // The first matching file across the applications folders; the Name read is the unlocalized
    // key.
    const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (file.isEmpty())
        return QString();
    return IniFile(file).readString(QStringLiteral("Desktop Entry"), QStringLiteral("Name"),
                                    QString());
}
