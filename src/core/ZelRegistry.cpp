#include "core/ZelRegistry.h"

#include "core/ZelUtilities.h"
#include "platform/associations/AssociationStore.h"

#include <QCoreApplication>
#include <QHash>

#include <mutex>

namespace {

const QString Backup = QStringLiteral("Zelvio.Bak");
// Beside the backup: the user's own mimeapps.list line of the type at the take-over, after
// ListMark ("list:" alone when the user's file had none); older backups lack it.
const QString BackupList = QStringLiteral("Zelvio.BakList");
const QString ListMark = QStringLiteral("list:");
const QString VerbText = QStringLiteral("&Play in Zelvio");

// Passes run off the window thread too: one at a time, so two never edit the same lists.
std::mutex &passLock()
{
    static std::mutex lock;
    return lock;
}

// The extension forms of a table entry: the extension, then it with each variant letter.
QStringList formsOf(const FileType &type)
{
    const QString ext(type.Extension);
    QStringList forms{ext};
    for (QChar letter : QString(type.VariantLetters))
        forms << ext + letter;
    return forms;
}

QString classOf(const FileType &type)
{
    return QStringLiteral("Zelvio.") + QString(type.Extension);
}

bool isOwnClass(const QString &cls)
{
    return cls.startsWith(QLatin1String("ZELVIO."), Qt::CaseInsensitive);
}

QHash<QString, QString> ownClasses()
{
    QHash<QString, QString> classes;
    for (int i = 1; i <= FileTypeCount; ++i) {
        if (FileTypes[i].Group > 0) {
            for (const QString &form : formsOf(FileTypes[i]))
                classes.insert(form, classOf(FileTypes[i]));
        }
    }
    return classes;
}

QString readValue(AssociationStore &store, const QString &key, const QString &name = QString())
{
    QString value = store.GetKeyValue(key, name);
    return TrimNull(value);
}

// Writes `value` as the default of `key`, creating the key first.
bool writeDefault(AssociationStore &store, const QString &key, const QString &value)
{
    return store.CreateNewKey(key) && store.SetKeyValue(key, QString(), value);
}

// The class keys of a taken-over type; an existing verb text and command stay.
bool writeClassKeys(AssociationStore &store, const FileType &type, const QString &program,
                    const QString &command)
{
    const QString cls = classOf(type);
    bool ok = writeDefault(store, cls, QString(type.Description));
    ok &= writeDefault(store, cls + QStringLiteral("\\DefaultIcon"),
                       program + QLatin1Char(',') + QString::number(type.IconIndex));
    ok &= writeDefault(store, cls + QStringLiteral("\\Shell"), QStringLiteral("PlayZelvio"));
    const QString verb = cls + QStringLiteral("\\Shell\\playzelvio");
    if (readValue(store, verb).isEmpty())
        ok &= writeDefault(store, verb, VerbText);
    if (readValue(store, verb + QStringLiteral("\\command")).isEmpty())
        ok &= writeDefault(store, verb + QStringLiteral("\\command"), command);
    return ok;
}

void report(const AssociationStore &store, DesktopAssociations &desktop,
            AssociationFailures *failures)
{
    if (!failures)
        return;
    failures->files = store.failures();
    failures->noXdgMime = desktop.xdgMimeMissing();
}

// Gives an extension key back its former default: the user's own line as it was, or no line
// of ours where the default came from the system's lists. A backup without the line (an
// older one) writes its default only where the system's lists do not give it already.
bool giveBack(AssociationStore &store, const QString &key, const QString &backup,
              const QString &userList)
{
    if (userList.startsWith(ListMark))
        return store.RestoreUserDefault(key, userList.mid(ListMark.size()));
    if (!store.RestoreUserDefault(key, QString()))
        return false;
    return readValue(store, key).compare(backup, Qt::CaseInsensitive) == 0 ||
           store.SetKeyValue(key, QString(), backup);
}

} // namespace

QString TrimNull(QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

bool AssociateFiles(bool takeOver, const QString &mask, AssociationFailures *failures)
{
    const std::lock_guard pass(passLock());
    DesktopAssociations desktop;
    AssociationStore store(desktop, ownClasses());
    const QString program = QCoreApplication::applicationFilePath();
    const QString command = DesktopAssociations::execValue(program);
    bool ok = desktop.writeDesktopEntry(program);
    ok &= desktop.installMimePackage();

    // What every form names before the pass: forms sharing a MIME type change together, and
    // each must remember the default it had, not the one an earlier form just wrote.
    QHash<QString, QString> before, userListBefore;
    for (int i = 1; i <= FileTypeCount && i <= mask.size(); ++i) {
        if (mask[i - 1] == QLatin1Char('*') && FileTypes[i].Group > 0) {
            for (const QString &form : formsOf(FileTypes[i])) {
                before.insert(form, readValue(store, QLatin1Char('.') + form));
                userListBefore.insert(
                    form, desktop.userDefaultList(DesktopAssociations::mimeTypeOf(form)));
            }
        }
    }

    for (int i = 1; i <= FileTypeCount && i <= mask.size(); ++i) {
        const FileType &type = FileTypes[i];
        if (mask[i - 1] != QLatin1Char('*') || type.Group <= 0)
            continue;
        const QStringList forms = formsOf(type);
        for (const QString &form : forms) {
            const QString key = QLatin1Char('.') + form;
            const QString cur = before.value(form);
            bool own = takeOver || cur.isEmpty(); // nobody's type is taken in either mode
            if (!cur.isEmpty() && own && !isOwnClass(cur) &&
                readValue(store, key, Backup).isEmpty()) {
                ok &= store.SetKeyValue(key, Backup, cur);
                ok &= store.SetKeyValue(key, BackupList, ListMark + userListBefore.value(form));
            }
            if (own) {
                ok &= writeDefault(store, key, classOf(type));
                store.FlushRegistryKey(key);
                // A variant form gets the class keys from its main form's pass, unless a soft
                // pass took the variant alone.
                if (form == forms.first() || !takeOver)
                    ok &= writeClassKeys(store, type, program, command);
                continue;
            }
            if (readValue(store, cur).isEmpty())
                continue; // the class names no program we know
            const QString verb = cur + QStringLiteral("\\Shell\\playzelvio");
            ok &= writeDefault(store, verb, VerbText);
            ok &= writeDefault(store, verb + QStringLiteral("\\command"), command);
        }
    }
    report(store, desktop, failures);
    return ok;
}

bool UnassociateFiles(AssociationFailures *failures)
{
    const std::lock_guard pass(passLock());
    DesktopAssociations desktop;
    AssociationStore store(desktop, ownClasses());
    QHash<QString, QString> before;
    for (int i = 1; i <= FileTypeCount; ++i) {
        if (FileTypes[i].Group > 0) {
            for (const QString &form : formsOf(FileTypes[i]))
                before.insert(form, readValue(store, QLatin1Char('.') + form).toUpper());
        }
    }
    bool result = true;
    bool written = true;
    for (int i = 1; i <= FileTypeCount; ++i) {
        const FileType &type = FileTypes[i];
        if (type.Group <= 0)
            continue;
        for (const QString &form : formsOf(type)) {
            const QString key = QLatin1Char('.') + form;
            const QString cur = before.value(form);
            if (cur.isEmpty()) {
                result = false;
                continue;
            }
            const QString bak = readValue(store, key, Backup);
            if (!bak.isEmpty()) {
                // A type the user gave to another program since stays with it.
                if (isOwnClass(cur))
                    written &= giveBack(store, key, bak, readValue(store, key, BackupList));
                written &= store.DeleteValue(key, Backup);
                written &= store.DeleteValue(key, BackupList);
                written &= store.DeleteKey(classOf(type));
            } else if (isOwnClass(cur)) {
                written &= store.DeleteKey(key);
            }
        }
    }
    report(store, desktop, failures);
    return result && written;
}

QString GetAssociationState()
{
    const std::lock_guard pass(passLock());
    DesktopAssociations desktop;
    AssociationStore store(desktop, ownClasses());
    QString state(FileTypeCount, QLatin1Char(' '));
    for (int i = 1; i <= FileTypeCount; ++i) {
        if (FileTypes[i].Group <= 0)
            continue;
        for (const QString &form : formsOf(FileTypes[i])) {
            if (isOwnClass(readValue(store, QLatin1Char('.') + form)))
                state[i - 1] = QLatin1Char('*');
        }
    }
    return state;
}

QString FindZipProgram()
{
    return QStringLiteral("(built-in ZIP extractor)");
}
