#include "core/ZelRegistry.h"

#include "core/ZelUtilities.h"
#include "platform/associations/AssociationStore.h"

#include <QCoreApplication>
#include <QHash>

namespace {

const QString Backup = QStringLiteral("Zelvio.Bak");
const QString VerbText = QStringLiteral("&Play in Zelvio");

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
    DesktopAssociations desktop;
    AssociationStore store(desktop, ownClasses());
    const QString program = QCoreApplication::applicationFilePath();
    const QString command = DesktopAssociations::execValue(program);
    bool ok = desktop.writeDesktopEntry(program);
    ok &= desktop.installMimePackage();

    // What every form names before the pass: forms sharing a MIME type change together, and
    // each must remember the default it had, not the one an earlier form just wrote.
    QHash<QString, QString> before;
    for (int i = 1; i <= FileTypeCount && i <= mask.size(); ++i) {
        if (mask[i - 1] == QLatin1Char('*') && FileTypes[i].Group > 0) {
            for (const QString &form : formsOf(FileTypes[i]))
                before.insert(form, readValue(store, QLatin1Char('.') + form));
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
                readValue(store, key, Backup).isEmpty())
                ok &= store.SetKeyValue(key, Backup, cur);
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
                written &= store.SetKeyValue(key, QString(), bak);
                store.FlushRegistryKey(key);
                written &= store.DeleteValue(key, Backup);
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
