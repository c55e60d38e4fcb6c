/*
 * Builds a throwaway environment for one test: the constructor creates app, home and runtime
 * folders inside a temporary directory, points the program and XDG variables at them and lays out
 * a small desktop configuration. Every change to a variable goes through setVar or unsetVar, which
 * first record its prior state in m_saved. The destructor puts each recorded variable back.
 */
#include "support/TempAppHome.h"

#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempAppHome::TempAppHome()
{
    const QString r = m_dir.path();
    QDir().mkpath(r + "/app");
    QDir().mkpath(r + "/home");
    QDir().mkpath(r + "/runtime");
    // The runtime folder is limited to its owner (read, write, search), the mode XDG_RUNTIME_DIR
    // is expected to have.
    QFile::setPermissions(r + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setVar("ZELVIO_HOME", r + "/app");
    setVar("HOME", r + "/home");
    setVar("XDG_DATA_HOME", r + "/home/.local/share");
    setVar("XDG_CONFIG_HOME", r + "/home/.config");
    setVar("XDG_RUNTIME_DIR", r + "/runtime");
    prepareDesktop();
    AppFolder::resolve();
}

void TempAppHome::prepareDesktop()
{
    const QString data = systemDataFolder();
    const QString config = systemConfigFolder();
    QDir().mkpath(data + "/applications");
    QDir().mkpath(config);
    QFile other(data + "/applications/other.desktop");
    if (other.open(QIODevice::WriteOnly))
        other.write("[Desktop Entry]\nType=Application\nName=Other\nExec=true %F\n"
                    "MimeType=audio/midi;\n");
    QFile list(config + "/mimeapps.list");
    if (list.open(QIODevice::WriteOnly))
        list.write("[Default Applications]\naudio/midi=other.desktop\naudio/basic=gone.desktop\n");
    // These replace the system lists rather than extend them, so only the two files written just
    // above are seen.
    setVar("XDG_DATA_DIRS", data);
    setVar("XDG_CONFIG_DIRS", config);
    for (const char *name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                             "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID",
                             "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "XDG_MENU_PREFIX"})
        unsetVar(name);
}

TempAppHome::~TempAppHome()
{
    // Each variable touched since construction is put back: a saved value is written again, and
    // one that was unset before is unset again.
    for (const auto &[name, value] : m_saved) {
        if (value)
            qputenv(name.c_str(), *value);
        else
            qunsetenv(name.c_str());
    }
    AppFolder::resolve();
}

void TempAppHome::save(const char *name)
{
    // Only the first change of a name records anything, so the value restored is the one from
    // before the fixture: blockConfigHome's later setVar of XDG_CONFIG_HOME still restores the
    // caller's original, not the constructor's path.
    if (!m_saved.count(name)) {
        if (qEnvironmentVariableIsSet(name))
            m_saved[name] = qgetenv(name);
        else
            m_saved[name] = std::nullopt;
    }
}

void TempAppHome::setVar(const char *name, const QString &value)
{
    save(name);
    qputenv(name, value.toUtf8());
}

void TempAppHome::unsetVar(const char *name)
{
    save(name);
    qunsetenv(name);
}

QString TempAppHome::writeFile(const QString &relative, const QByteArray &contents) const
{
    return writeFileAt(appFolder() + relative, contents);
}

QString TempAppHome::writeFileAt(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A file that cannot be opened is left unwritten, yet the path is still returned.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contents);
    return path;
}

void TempAppHome::blockConfigHome()
{
    // An empty plain file named blocker, so the configuration folder below it can never be
    // created.
    writeFileAt(root() + "/blocker", QByteArray());
    setVar("XDG_CONFIG_HOME", root() + "/blocker/config");
}

QString TempAppHome::useXdgMimeStandIn()
{
    // Beside this file in the source tree, which the build names (a test runs in its own
    // build folder, and __FILE__ may be relative to another one).
    const QString folder = QStringLiteral(ZELVIO_TEST_SUPPORT_DIR "/standin");
    setVar("PATH", folder + ':' + qEnvironmentVariable("PATH"));
    return folder;
}

QString TempAppHome::useOwnDataFolder()
{
    const QString data = m_dir.path() + "/data/";
    QDir().mkpath(data);
    setVar("ZELVIO_DATA", data);
    return data;
}
