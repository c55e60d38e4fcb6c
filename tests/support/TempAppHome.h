#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <string>

// Gives a test its own program folder: ZELVIO_HOME points at a fresh temporary folder, and
// HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR (mode 0700) lie inside it, so no
// test touches the real home folder. The desktop's system folders are the test's too:
// XDG_DATA_DIRS holds only a foreign "other.desktop" (Name "Other": no MIME database either),
// XDG_CONFIG_DIRS a mimeapps.list that makes other.desktop the default of
// audio/midi and names a missing gone.desktop for audio/basic; the desktop-environment
// variables are unset, so xdg-mime works its generic way. The environment is restored on
// destruction.
class TempAppHome {
public:
    TempAppHome();
    ~TempAppHome();
    TempAppHome(const TempAppHome &) = delete;
    TempAppHome &operator=(const TempAppHome &) = delete;

    // The temporary root (ends without "/").
    QString root() const { return m_dir.path(); }
    // The program folder, ending in "/".
    QString appFolder() const { return m_dir.path() + "/app/"; }

    // Writes `contents` to a file below the program folder, creating folders.
    QString writeFile(const QString &relative, const QByteArray &contents) const;
    // Writes `contents` to `path`, creating folders; returns the path.
    static QString writeFileAt(const QString &path, const QByteArray &contents);

    // Points XDG_CONFIG_HOME below a plain file, so nothing can be written there, whoever
    // runs the test (root ignores permission bits).
    void blockConfigHome();

    // The system data and config folders (XDG_DATA_DIRS, XDG_CONFIG_DIRS), ending without "/".
    QString systemDataFolder() const { return m_dir.path() + "/xdg-data"; }
    QString systemConfigFolder() const { return m_dir.path() + "/xdg-config"; }

    // Puts the quick stand-in of xdg-mime (tests/support/standin/xdg-mime: the generic
    // desktop's rules on the same files, without the real script's dozens of programs a call
    // and its MIME database) first on PATH. Returns the stand-in's folder.
    QString useXdgMimeStandIn();

    // Points the installed data folder ($ZELVIO_DATA) at an empty temporary folder, so a
    // test decides which seeds and catalogues are installed. Returns it, ending in "/".
    QString useOwnDataFolder();

private:
    void setVar(const char *name, const QString &value);
    void unsetVar(const char *name);
    void save(const char *name);
    void prepareDesktop();

    QTemporaryDir m_dir;
    std::map<std::string, std::optional<QByteArray>> m_saved;
};
