/*
 * Answers registry-style key paths from two places. The default value of an extension key goes to
 * DesktopAssociations by the extension's MIME type, with each answer cached in m_defaults. Any
 * other key reads and writes the INI file at storePath(), opened afresh for each call. A failed
 * INI write records the file's path once in m_failures, and failures() adds the desktop side's
 * failures to these.
 */
#include "platform/associations/AssociationStore.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// INI key that stands for the empty value name: GetKeyValue("Foo", "") reads key "@" of section
// "Foo".
const QString DefaultValueKey = QStringLiteral("@");

QString keyOf(const QString &valueName)
{
    return valueName.isEmpty() ? DefaultValueKey : valueName;
}

// True for a top-level key such as "other.desktop", the class GetKeyValue reports for an extension
// held by another entry; its subkeys ("other.desktop\Shell") contain a backslash and so go to the
// INI file.
bool isForeignClass(const QString &keyPath)
{
    return !keyPath.contains(QLatin1Char('\\')) &&
           keyPath.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

} // namespace

AssociationStore::AssociationStore(DesktopAssociations &desktop, QHash<QString, QString> ownClasses)
    : m_desktop(desktop), m_ownClasses(std::move(ownClasses))
{
}

QString AssociationStore::storePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zelvio/associations.ini");
}

// Own failures come first, then the desktop's that are not yet listed, so each appears once.
QStringList AssociationStore::failures() const
{
    QStringList all = m_failures;
    for (const QString &f : m_desktop.failures()) {
        if (!all.contains(f))
            all << f;
    }
    return all;
}

// Only the default value of a top-level dotted key counts: ".MIDI" gives "audio/midi", while
// ".MIDI\Shell", a value named "x", or an extension missing from the form table all give "".
QString AssociationStore::extensionType(const QString &keyPath, const QString &valueName) const
{
    if (!valueName.isEmpty() || !keyPath.startsWith(QLatin1Char('.')) ||
        keyPath.contains(QLatin1Char('\\')))
        return QString();
    return DesktopAssociations::mimeTypeOf(keyPath.mid(1));
}

QString AssociationStore::GetKeyValue(const QString &keyPath, const QString &valueName)
{
    const QString type = extensionType(keyPath, valueName);
    if (!type.isEmpty()) {
        // The first read of a type asks the desktop and caches the answer, an empty one too, so
        // forms sharing a type (".MID", ".MIDI") ask only once.
        if (!m_defaults.contains(type))
            m_defaults.insert(type, m_desktop.queryDefault(type));
        const QString id = m_defaults.value(type);
        // Our own entry reads back as the class of this key's form: ".midi" gives "MIDI", which
        // m_ownClasses maps to its class; a form missing from m_ownClasses gives "".
        if (id == QLatin1String(DesktopAssociations::DesktopId))
            return m_ownClasses.value(keyPath.mid(1).toUpper());
        return id;
    }
    // A foreign class's default value is the Name line of its desktop file.
    if (valueName.isEmpty() && isForeignClass(keyPath))
        return DesktopAssociations::desktopEntryName(keyPath);
    // Everything else comes from the INI file, "" when the section or key is missing.
    return IniFile(storePath()).readString(keyPath, keyOf(valueName), QString());
}

bool AssociationStore::iniWrite(const QString &section, const QString &key, const QString &value)
{
    const QString path = storePath();
    // Creates the folder so that the first write can create the file.
    QDir().mkpath(QFileInfo(path).path());
    if (IniFile(path).writeString(section, key, value))
        return true;
    if (!m_failures.contains(path))
        m_failures << path;
    return false;
}

bool AssociationStore::SetKeyValue(const QString &keyPath, const QString &valueName,
                                   const QString &value)
{
    const QString type = extensionType(keyPath, valueName);
    // Keys other than an extension's default value are stored as INI values.
    if (type.isEmpty())
        return iniWrite(keyPath, keyOf(valueName), value);
    // Our classes all stand for our one desktop entry; anything else names a desktop entry.
    const QString id = value.startsWith(QLatin1String("Zelvio."), Qt::CaseInsensitive)
                           ? QString::fromLatin1(DesktopAssociations::DesktopId)
                           : value;
    // Setting ".MID" and then ".MIDI" to the same class writes mimeapps.list only once.
    if (m_defaults.contains(type) && m_defaults.value(type) == id)
        return true; // a form sharing the type set it already
    // Dropped before the write, so a failed setDefault leaves no stale answer and the next read
    // asks the desktop again.
    m_defaults.remove(type);
    if (!m_desktop.setDefault(id, type))
        return false;
    m_defaults.insert(type, id);
    return true;
}

bool AssociationStore::RestoreUserDefault(const QString &keyPath, const QString &userList)
{
    const QString type = extensionType(keyPath, QString());
    if (type.isEmpty())
        return false;
    // Forgets the cached default so the next read sees the restored line.
    m_defaults.remove(type);
    return m_desktop.restoreUserDefault(type, userList);
}

bool AssociationStore::CreateNewKey(const QString &keyPath)
{
    // A key exists once it holds a value; an extension key always exists.
    (void)keyPath;
    return true;
}

bool AssociationStore::DeleteKey(const QString &keyPath)
{
    bool ok = true;
    const QString type = extensionType(keyPath, QString());
    // An extension key also loses our desktop default; `ok` carries that result, but the INI
    // sections are deleted either way.
    if (!type.isEmpty()) {
        m_defaults.remove(type);
        ok = m_desktop.removeOwnDefault(type);
    }
    const QString path = storePath();
    IniFile store(path);
    // The trailing backslash makes deleting "A" remove "A\B" but not "AB"; matching ignores case,
    // as registry paths do.
    const QString below = keyPath + QLatin1Char('\\');
    for (const QString &section : store.sections()) {
        if (section.compare(keyPath, Qt::CaseInsensitive) == 0 ||
            section.startsWith(below, Qt::CaseInsensitive)) {
            // A failed section is recorded and the loop goes on with the rest.
            if (!store.deleteSection(section)) {
                ok = false;
                if (!m_failures.contains(path))
                    m_failures << path;
            }
        }
    }
    return ok;
}

bool AssociationStore::DeleteValue(const QString &keyPath, const QString &valueName)
{
    const QString path = storePath();
    IniFile store(path);
    // A key left without values goes too, so the file keeps no empty sections.
    if (store.deleteKey(keyPath, keyOf(valueName)) &&
        (!store.keys(keyPath).isEmpty() || store.deleteSection(keyPath)))
        return true;
    if (!m_failures.contains(path))
        m_failures << path;
    return false;
}
