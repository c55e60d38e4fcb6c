/*
 * Builds and splits the command-line text that copies of the program hand each other.
 * JoinCommandLine makes the text, and NextCommandName and CommandNames cut it back into file
 * names. ParseCommandFiles counts those names and can book them, and WithoutQueuePrefix strips a
 * leading "/QUEUE".
 */
#include "core/commandline/CommandLine.h"

#include "core/ZelUtilities.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/Neighbours.h"

#include <QDir>

QString JoinCommandLine(const QStringList &arguments, const QString &workingFolder)
{
    QStringList parts;
    for (const QString &arg : arguments) {
        // Only relative arguments with an extension are made absolute; switches and absolute paths
        // pass unchanged, and cleanPath removes "." and ".." parts.
        if (!GetExtension(arg).isEmpty() && QDir::isRelativePath(arg))
            parts << QDir::cleanPath(QDir(workingFolder).absoluteFilePath(arg));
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
    // Example: in "/a/b.mid /c/d.mp3" from 0, the blank at 8 follows the dot in "b.mid" and
    // precedes "/", giving {0, 8, false}; CommandNames then resumes at 9 and finds {9, 8, true}.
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

QStringList CommandNames(const QString &text)
{
    QStringList names;
    int position = 0;
    CommandName name;
    while (NextCommandName(text, position, name)) {
        names << text.mid(name.start, name.length);
        if (name.endsText)
            break;
        // Skips the name and the one blank that ended it.
        position = name.start + name.length + 1;
    }
    return names;
}

int ParseCommandFiles(QString &text, bool book, bool clean)
{
    if (clean) {
        // Only blanks are trimmed, not tabs or line breaks.
        text.replace(QChar(0), QLatin1Char(' '));
        while (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
    }
    LibraryServices *library = neighbours().library;
    int count = 0;
    for (const QString &path : CommandNames(text)) {
        ++count;
        // Names of an unknown type are counted but never booked; without a library nothing is
        // booked, and every name is still counted.
        if (book && library && GetFileType(path, false) != 0 && !library->BookSong(true, path)) {
            --count;
            break;
        }
    }
    return count;
}

// Compares the first six characters in upper case, then skips seven, so "/queue /a.mid" gives
// "/a.mid".
QString WithoutQueuePrefix(const QString &text)
{
    return text.left(6).toUpper() == QLatin1String("/QUEUE") ? text.mid(7) : text;
}
