#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <string>

// Gives a test its own program folder: ZELVIO_HOME points at a fresh temporary folder, and
// HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR (mode 0700) lie inside it, so no
// test touches the real home folder. The environment is restored on destruction.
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

    // Points the installed data folder ($ZELVIO_DATA) at an empty temporary folder, so a
    // test decides which seeds and catalogues are installed. Returns it, ending in "/".
    QString useOwnDataFolder();

private:
    void setVar(const char *name, const QString &value);

    QTemporaryDir m_dir;
    std::map<std::string, std::optional<QByteArray>> m_saved;
};
