#pragma once

#include "support/ReadOnlyFile.h"

// Makes a folder in which no file can be created, replaced or removed, whoever runs the
// test: its write bits go, and for root the folder is marked immutable where the file system
// allows it. `active()` is false when neither holds; the folder is given back on destruction.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path) : m_path(std::move(path))
    {
        QFile::setPermissions(m_path, ReadOnly);
        m_immutable = ::geteuid() == 0 && setImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            setImmutable(false);
        QFile::setPermissions(m_path, ReadOnly | QFile::WriteOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool active() const { return m_immutable || ::geteuid() != 0; }

private:
    static constexpr QFile::Permissions ReadOnly =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;

    bool setImmutable(bool on) const { return setImmutableFlag(m_path, on); }

    QString m_path;
    bool m_immutable = false;
};
