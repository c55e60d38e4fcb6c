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
    QFile::setPermissions(r + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setVar("ZELVIO_HOME", r + "/app");
    setVar("HOME", r + "/home");
    setVar("XDG_DATA_HOME", r + "/home/.local/share");
    setVar("XDG_CONFIG_HOME", r + "/home/.config");
    setVar("XDG_RUNTIME_DIR", r + "/runtime");
    AppFolder::resolve();
}

TempAppHome::~TempAppHome()
{
    for (const auto &[name, value] : m_saved) {
        if (value)
            qputenv(name.c_str(), *value);
        else
            qunsetenv(name.c_str());
    }
    AppFolder::resolve();
}

void TempAppHome::setVar(const char *name, const QString &value)
{
    if (!m_saved.count(name)) {
        if (qEnvironmentVariableIsSet(name))
            m_saved[name] = qgetenv(name);
        else
            m_saved[name] = std::nullopt;
    }
    qputenv(name, value.toUtf8());
}

QString TempAppHome::writeFile(const QString &relative, const QByteArray &contents) const
{
    const QString path = appFolder() + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contents);
    return path;
}

QString TempAppHome::useOwnDataFolder()
{
    const QString data = m_dir.path() + "/data/";
    QDir().mkpath(data);
    setVar("ZELVIO_DATA", data);
    return data;
}
