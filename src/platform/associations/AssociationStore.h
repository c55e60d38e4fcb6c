#pragma once

#include "platform/associations/DesktopAssociations.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The store of the file associations, addressed by key paths and value names like a
// registry ("Zelvio.MID\Shell\playzelvio", the default value by the empty name). Two places
// hold it:
// - the default value of an extension key ".EXT" is the desktop's default application of the
//   extension's MIME type: our own entry reads as the form's class ("Zelvio.MID"), another
//   as its desktop id ("other.desktop"), none as "";
// - every other key lives in $XDG_CONFIG_HOME/zelvio/associations.ini, a section per key
//   path and the default value under "@"; a foreign class's default value is the Name of its
//   desktop entry.
// Reads of a missing key or value give "". Writes return whether they succeeded.
class AssociationStore {
public:
    // `ownClasses`: the class that our entry stands for, by extension form ("MIDI" ->
    // "Zelvio.MID").
    AssociationStore(DesktopAssociations &desktop, QHash<QString, QString> ownClasses);

    static QString storePath();

    QString GetKeyValue(const QString &keyPath, const QString &valueName);
    bool SetKeyValue(const QString &keyPath, const QString &valueName, const QString &value);
    bool CreateNewKey(const QString &keyPath);
    // Puts back the user's own default line of an extension key's type, as
    // DesktopAssociations::restoreUserDefault does.
    bool RestoreUserDefault(const QString &keyPath, const QString &userList);
    // Writes reach their files at once; nothing is left to flush.
    void FlushRegistryKey(const QString &keyPath) { (void)keyPath; }
    // Deletes the key with every key below it.
    bool DeleteKey(const QString &keyPath);
    bool DeleteValue(const QString &keyPath, const QString &valueName);

    DesktopAssociations &desktop() { return m_desktop; }
    // Files or programs whose writes failed, each once.
    QStringList failures() const;

private:
    // The MIME type of an extension key's default value, "" for any other key or value.
    QString extensionType(const QString &keyPath, const QString &valueName) const;
    bool iniWrite(const QString &section, const QString &key, const QString &value);

    DesktopAssociations &m_desktop;
    QHash<QString, QString> m_ownClasses;
    QHash<QString, QString> m_defaults; // desktop defaults read or written, by MIME type
    QStringList m_failures;
};
