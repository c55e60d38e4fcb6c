#include "core/commandline/CommandLine.h"

#include "core/ZelUtilities.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/Neighbours.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

QString JoinCommandLine(const QStringList &arguments, const QString &workingFolder)
{
    QStringList parts;
    for (const QString &arg : arguments) {
        const QFileInfo info(QDir(workingFolder), arg);
        if (!arg.isEmpty() && QFileInfo(arg).isRelative() && info.isFile())
            parts << QDir::cleanPath(info.absoluteFilePath());
        else
            parts << arg;
    }
    return parts.join(QLatin1Char(' '));
}

bool NextCommandName(const QString &text, int position, CommandName &name)
{
    const int size = int(text.size());
    if (text.indexOf(QLatin1Char('.'), position) < 0)
        return false;
    bool componentHasDot = false; // a "." in the name's last path component so far
    for (int i = position; i < size; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('/')) {
            componentHasDot = false;
        } else if (c == QLatin1Char('.')) {
            componentHasDot = true;
        } else if (c == QLatin1Char(' ') && componentHasDot && i + 1 < size &&
                   text[i + 1] == QLatin1Char('/')) {
            name = {position, i - position, false};
            return true;
        }
    }
    name = {position, size - position, true};
    return true;
}

namespace {

bool mayBook(const QString &name, BookingCheck check)
{
    if (GetFileType(name, false) == 0)
        return false;
    return check == BookingCheck::KnownType || QFileInfo(name).isFile();
}

} // namespace

int ParseCommandFiles(QString &text, bool book, bool clean, BookingCheck check)
{
    if (clean) {
        text.replace(QChar(0), QLatin1Char(' '));
        while (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
    }
    LibraryServices *library = neighbours().library;
    int count = 0;
    int position = 0;
    CommandName name;
    while (NextCommandName(text, position, name)) {
        ++count;
        const QString path = text.mid(name.start, name.length);
        if (book && library && mayBook(path, check) && !library->BookSong(true, path)) {
            --count;
            break;
        }
        if (name.endsText)
            break;
        position = name.start + name.length + 1;
    }
    return count;
}

void lblDDE_Change(const QString &item)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString text = item;
    if (text.left(6).toUpper() == QLatin1String("/QUEUE"))
        text = text.mid(7);
    ParseCommandFiles(text, true, false, BookingCheck::ExistingFileOfKnownType);
    QApplication::restoreOverrideCursor();
}
