#pragma once

#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Desktop tools on a PATH of their own: each writes its name and arguments to a record file.
class StubTools {
public:
    StubTools(const TempAppHome &home, const QString &folder, const QStringList &names)
        : m_bin(home.root() + "/" + folder), m_record(home.root() + "/started"),
          m_path(qgetenv("PATH"))
    {
        QDir().mkpath(m_bin);
        for (const QString &name : names) {
            QFile stub(m_bin + "/" + name);
            stub.open(QIODevice::WriteOnly);
            stub.write(QStringLiteral("#!/bin/sh\nprintf '%1|%s|' \"$@\" >> '%2'\n")
                           .arg(name, m_record)
                           .toUtf8());
            stub.close();
            stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", m_bin.toUtf8());
    }
    ~StubTools() { qputenv("PATH", m_path); }

    // A tool that also records the folder it runs in: "name|arguments|@folder".
    void addFolderRecorder(const QString &name)
    {
        QFile stub(m_bin + "/" + name);
        stub.open(QIODevice::WriteOnly);
        stub.write(QStringLiteral("#!/bin/sh\nr='%1|'\nfor a; do r=\"$r$a|\"; done\n"
                                  "printf '%s@%s' \"$r\" \"$PWD\" > '%2'\n")
                       .arg(name, m_record)
                       .toUtf8());
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // What the tool started last wrote, once it has run; "" after 5 s.
    QString takeStarted()
    {
        QTest::qWaitFor([&] { return QFileInfo(m_record).size() > 0; }, 5000);
        QFile f(m_record);
        f.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(f.readAll());
        f.close();
        QFile::remove(m_record);
        return text;
    }
    bool nothingStarted()
    {
        QTest::qWait(200);
        return !QFile::exists(m_record);
    }

private:
    QString m_bin, m_record;
    QByteArray m_path;
};
